#pragma once

#include <QString>

#include <optional>

namespace wm {

// A volume border, a chosen volume and a mute flag kept in the settings under "<prefix>volumeBorder",
// "<prefix>currentVolume" and "<prefix>isMuted". Each is read once, at its first use; the volume's
// fallback is the border at that moment. Values read are taken as they are; the setters keep the
// border within 0...1 and the volume within 0...border. Writes are not synchronised.
class VolumeSettings {
public:
    explicit VolumeSettings(const QString& prefix);

    [[nodiscard]] float& border();
    [[nodiscard]] float& volume();
    [[nodiscard]] bool& muted();

    // False, changing nothing, for a value outside 0...border (or not a number). Otherwise stores the
    // mute flag (true exactly for 0) and the volume.
    bool setVolume(float value);
    // False, changing nothing, for a value outside 0...1 (or not a number).
    bool setBorder(float value);
    void setMuted(bool on);
    // Whether a volume has ever been stored.
    [[nodiscard]] bool volumeStored() const;

private:
    QString borderKey_;
    QString volumeKey_;
    QString mutedKey_;
    std::optional<float> border_;
    std::optional<float> volume_;
    std::optional<bool> muted_;
};

}  // namespace wm
