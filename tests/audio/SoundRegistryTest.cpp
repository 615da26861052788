/*
 * Follows the entries that SoundSystem::Play makes in SoundManager's list: added by a play,
 * replaced by another play under the same id, and dropped at a natural end or by remove(). The
 * tests hold on to the fake's records, which outlive the players, so they can inspect a released
 * player or report its end late. An end travels from finish() through the player to the registry,
 * and from there come the printed id, the removal of the entry and the notification to an
 * observer.
 */
#include "AudioTestSupport.h"
#include "FakeAudioBackend.h"

#include <audio/SoundSystem.h>

#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

using namespace wm;

namespace {

class SoundRegistry : public ::testing::Test {
protected:
    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    audiotest::TempBundle bundle{{"tap.wav", "right.wav"}};

    static int entries() { return int(SoundManager::_currentPlayers().size()); }
};

TEST_F(SoundRegistry, SecondPlayUnderAnIdCutsTheFirstOff)
{
    SoundSystem::Play("tap", "tap");
    // This keeps the record, not the player, so it has no part in how long the player lives.
    const auto first = backend->last();
    SoundSystem::Play("tap", "tap");
    const auto second = backend->last();

    EXPECT_EQ(entries(), 1);
    // The `alive` flags tell the two players apart, since both records carry the same path.
    EXPECT_FALSE(first->alive) << "the older player is released";
    EXPECT_FALSE(first->playing);
    EXPECT_TRUE(second->alive);
    EXPECT_EQ(SoundSystem::GetSoundPlayer("tap")->filePath(), second->path);
}

TEST_F(SoundRegistry, LateFinishOfAReplacedPlayerLeavesItsSuccessorRegistered)
{
    SoundSystem::Play("tap", "tap");
    const auto first = backend->last();
    SoundSystem::Play("tap", "tap");

    audiotest::StdoutCapture console;
    // The player's destructor cleared the listener, so this end goes nowhere. If it still arrived,
    // it would carry the id "tap", which now belongs to the second player.
    first->finish();
    EXPECT_EQ(entries(), 1);
    EXPECT_NE(SoundSystem::GetSoundPlayer("tap"), nullptr);
    EXPECT_EQ(console.text(), "");
}

TEST_F(SoundRegistry, ReleasedPlayerIsDisconnectedBeforeItStops)
{
    // With this switch the fake reports an end from inside stop(). A player that was still
    // connected would then print its id, and "tap" would show up between the play lines.
    backend->reportsEndOnStop = true;
    SoundSystem::Play("tap", "tap");
    audiotest::StdoutCapture console;
    SoundSystem::Play("tap", "tap");
    SoundSystem::Play("right", "right");
    SoundSystem::remove();
    EXPECT_EQ(console.text(), "SoundSystem: tap+ \nSoundSystem: right+ \n") << "no end was reported";
    // Stopped once, by the replacement; remove() no longer finds it in the list.
    EXPECT_EQ(backend->opened[0]->stopCalls, 1);
}

TEST_F(SoundRegistry, ReplacementKeepsTheNewPlayerWhenTheOldOneReportsItsStop)
{
    // The old player's end comes up in the middle of the replacement, under the id both share, and
    // must not take the new entry with it.
    backend->reportsEndOnStop = true;
    SoundSystem::Play("tap", "tap");
    SoundSystem::Play("tap", "tap");
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(backend->last()->alive);
}

TEST_F(SoundRegistry, NaturalFinishRemovesTheEntryAndPrintsItsId)
{
    SoundSystem::Play("tap", "tap");
    SoundSystem::Play("right", "right");
    const auto tap = backend->opened[0];

    audiotest::StdoutCapture console;
    // The player is released inside its own report. The record held here stays valid and shows it
    // as no longer alive.
    tap->finish();
    EXPECT_EQ(console.text(), "tap\n");
    EXPECT_EQ(SoundSystem::GetSoundPlayer("tap"), nullptr);
    EXPECT_FALSE(SoundSystem::fileName("tap"));
    EXPECT_FALSE(tap->alive);
    ASSERT_EQ(entries(), 1);
    EXPECT_EQ(SoundManager::_currentPlayers().front()->ID(), "right");
}

TEST_F(SoundRegistry, PlayWithoutIdGivesEveryPlayAnEntryOfItsOwn)
{
    SoundSystem::Play("tap");
    SoundSystem::Play("tap");
    ASSERT_EQ(entries(), 2);
    // Without an id each play gets a generated one, so two plays of the same sound do not cut each
    // other off.
    const QString first = SoundManager::_currentPlayers()[0]->ID();
    const QString second = SoundManager::_currentPlayers()[1]->ID();
    EXPECT_TRUE(first.startsWith("SS_SND_ID:"));
    EXPECT_TRUE(second.startsWith("SS_SND_ID:"));
    EXPECT_NE(first, second);

    // The newer sound ends first, so removal cannot depend on the order of the plays.
    backend->opened[1]->finish();
    backend->opened[0]->finish();
    EXPECT_EQ(entries(), 0);
}

TEST_F(SoundRegistry, PlayForASenderUsesItsIdentifierOrAFreshId)
{
    QObject slider;
    // The object name serves as the id, so the second play for the slider replaces the first.
    slider.setObjectName("soundSlider");
    QObject unnamed;
    SoundSystem::Play("tap", &slider);
    SoundSystem::Play("tap", &slider);
    SoundSystem::Play("tap", &unnamed);
    SoundSystem::Play("tap", &unnamed);
    // The cast makes plain that the overload for senders is meant.
    SoundSystem::Play("tap", static_cast<const QObject*>(nullptr));

    // One for the slider, two for the unnamed object and one for the null sender.
    ASSERT_EQ(entries(), 4) << "one entry for the named sender, one per play for the others";
    EXPECT_NE(SoundSystem::GetSoundPlayer("soundSlider"), nullptr);
    // An empty object name counts as no name and is not registered as an empty id.
    EXPECT_EQ(SoundSystem::GetSoundPlayer(""), nullptr);
    // Starts at 1 because entry 0 is the slider's, which was there before the other plays.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(SoundManager::_currentPlayers()[i]->ID().startsWith("SS_SND_ID:"));
}

TEST_F(SoundRegistry, ObserverHearsTheEndAndIsTakenOff)
{
    auto observer = std::make_shared<QObject>();
    int heard = 0;
    // The fixed prefix followed by the id, here "tap".
    const QString name = QStringLiteral("SoundSystem.SoundDelegate.PlayerDidFinishPlaytap");
    {
        audiotest::StdoutCapture console;
        SoundSystem::Play("tap", "tap", observer, [&](const platform::Notification&) { ++heard; });
        // The second line appears because this play has an observer; a play without one prints the
        // first line only.
        EXPECT_EQ(console.text(), "SoundSystem: tap+ \nSoundManager._isPlaing =Optional(true)\n");
    }
    EXPECT_TRUE(SoundSystem::inPlay());
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), 1);
    EXPECT_EQ(SoundManager::_currentPlayers().front()->observer(), observer);

    // The sound's end calls the handler once and also removes the registration, so no later end
    // under this name can reach it.
    backend->last()->finish();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), 0);
    EXPECT_FALSE(SoundSystem::inPlay());
}

TEST_F(SoundRegistry, ReplacingAPlayerTakesItsObserverOff)
{
    auto observer = std::make_shared<QObject>();
    const QString name = SoundManager::finishNotificationName("tap");
    SoundSystem::Play("tap", "tap", observer, [](const platform::Notification&) {});
    // A weak pointer adds no ownership. After the reset the test holds no reference of its own, so
    // the pointer can expire only when the replaced player has let its observer go.
    std::weak_ptr<QObject> watch = observer;
    observer.reset();
    SoundSystem::Play("tap", "tap");
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), 0);
    EXPECT_TRUE(watch.expired()) << "the released player let its observer go";
}

TEST_F(SoundRegistry, FinishOfAnyPlayerClearsInPlay)
{
    // A play with an observer turns inPlay() on. One flag serves all players: the end of "tap"
    // clears it although "right" is still registered.
    SoundSystem::Play("right", "right", std::make_shared<QObject>(), [](const platform::Notification&) {});
    SoundSystem::Play("tap", "tap");
    ASSERT_TRUE(SoundSystem::inPlay());
    backend->last()->finish();
    EXPECT_FALSE(SoundSystem::inPlay());
    EXPECT_NE(SoundSystem::GetSoundPlayer("right"), nullptr);
}

TEST_F(SoundRegistry, RemoveReleasesEveryPlayer)
{
    SoundSystem::Play("tap", "tap");
    SoundSystem::Play("right", "right");
    SoundSystem::remove();
    EXPECT_EQ(entries(), 0);
    for (const auto& state : backend->opened)
        EXPECT_FALSE(state->alive);
    EXPECT_EQ(SoundSystem::GetSoundPlayer("tap"), nullptr);
}

TEST_F(SoundRegistry, PlayersAndTheDelegateAnswerByPropertyName)
{
    EPlayer plain;
    EXPECT_EQ(plain.property("ID").toString(), "");
    EXPECT_EQ(plain.property("soundName").toString(), "");
    EXPECT_EQ(plain.observer(), nullptr);
    plain.setProperty("ID", "tap");
    EXPECT_EQ(plain.ID(), "tap");
    // Made without a file or data, the object still answers calls, with empty texts and false,
    // instead of failing.
    EXPECT_FALSE(plain.play()) << "a player without sound plays nothing";

    // Four bytes are no complete wave file; only the object and its empty id and path are checked,
    // and nothing is played.
    const auto fromData = EPlayer::fromData("RIFF", "wav");
    ASSERT_NE(fromData, nullptr);
    EXPECT_EQ(fromData->ID(), "");
    EXPECT_EQ(fromData->filePath(), "") << "a player made from data has no file";

    SoundDelegate delegate;
    // The name without an id; finishNotificationName and the observer tests use it with the id
    // added at the end.
    EXPECT_EQ(delegate.property("playerDidFinishPlay").toString(), "SoundSystem.SoundDelegate.PlayerDidFinishPlay");
}

}  // namespace
