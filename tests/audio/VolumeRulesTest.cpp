// The accept rules that the effect volume and the music volume share, checked on both.
#include "AudioTestSupport.h"
#include "FakeAudioBackend.h"

#include <audio/MusicSystem.h>
#include <audio/SoundSystem.h>

#include <gtest/gtest.h>

#include <limits>

using namespace wm;

using audiotest::storedNumber;

namespace {

// NaN compares false with any number, so a check that only rejects values below zero or above the
// border would let it through. Both tables carry it for that reason.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct Model {
    const char* name;
    // Start of the settings keys: with "E_sound_" the volume is looked up as
    // "E_sound_currentVolume" and the border as "E_sound_volumeBorder".
    QString prefix;
    void (*setVolume)(float);
    void (*setBorder)(float);
    float (*border)();
    float (*heardVolume)();  // what the model reports as its present volume
};

const std::vector<Model> models = {
    {"effects", "E_sound_", SoundSystem::SetVolume, SoundSystem::SetBorderVolume, SoundSystem::borderVolume,
     SoundSystem::currentVolume},
    {"music", "E_music_", MusicSystem::SetVolume, MusicSystem::SetBorderVolume, MusicSystem::borderVolume,
     MusicSystem::currentVolume},
};

struct Row {
    const char* name;
    float value;
    // False means the call must leave the previous value in force, not clamp to the nearest
    // allowed one.
    bool taken;
};

class VolumeRules : public ::testing::Test {
protected:
    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    audiotest::TempBundle bundle{{"main.wav"}};
};

TEST_F(VolumeRules, VolumeIsTakenOnlyFromZeroToTheBorder)
{
    // The rows run in order on one model and build on each other: 0.3 is taken, the next four are
    // refused and must leave 0.3, then 0.1 is taken and 1.5 must leave 0.1.
    const std::vector<Row> rows = {
        {"the border itself", 0.3f, true},
        {"just above the border", 0.3001f, false},
        {"below zero", -0.0001f, false},
        {"not a number", nan, false},
        {"infinity", std::numeric_limits<float>::infinity(), false},
        {"inside", 0.1f, true},
        {"above one", 1.5f, false},
    };
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        model.setBorder(0.3f);
        float expected = 0.0f;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            model.setVolume(row.value);
            if (row.taken)
                expected = row.value;
            // The float is widened to double before the exact comparison, because 0.3f widened is
            // not the double 0.3.
            EXPECT_EQ(storedNumber(model.prefix + "currentVolume"), double(expected));
            EXPECT_FLOAT_EQ(model.heardVolume(), expected);
        }
    }
}

TEST_F(VolumeRules, BorderIsTakenOnlyFromZeroToOneAndLeavesTheVolume)
{
    const std::vector<Row> rows = {
        {"zero", 0.0f, true},          {"one", 1.0f, true},          {"above one", 1.01f, false},
        {"below zero", -0.01f, false}, {"not a number", nan, false}, {"below the volume", 0.2f, true},
    };
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        // The volume has to be set while the border still admits 0.8. Once the rows lower the
        // border, the same call would be refused.
        model.setVolume(0.8f);
        float expected = 1.0f;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // The border goes to 0, then 1, stays 1 through the three refused rows and ends at
            // 0.2, which is below the volume.
            model.setBorder(row.value);
            if (row.taken)
                expected = row.value;
            EXPECT_FLOAT_EQ(model.border(), expected);
            EXPECT_EQ(storedNumber(model.prefix + "volumeBorder"), double(expected));
        }
        EXPECT_EQ(storedNumber(model.prefix + "currentVolume"), double(0.8f)) << "a lower border keeps the volume";
        EXPECT_FLOAT_EQ(model.heardVolume(), 0.8f);
    }
}

}  // namespace
