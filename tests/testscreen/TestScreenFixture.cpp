/*
 * Sets up a live test screen for a test and reads its state back through its widgets, its engine
 * and the fake audio backend. The constructor fills the resource folder, installs the fake sounds,
 * registers the screen in the shared QXData and waits until the window is exposed; the destructor
 * clears the shared registrations, which would otherwise outlive the screen. A test writes its
 * content, calls start(), then compares what is displayed with what the engine's run holds.
 */
#include "TestScreenFixture.h"

#include "testscreen/AnswerView.h"
#include "testscreen/Image.h"
#include "testscreen/Pictures.h"
#include "testscreen/TestScreenLayout.h"

#include "controls/PageControl.h"

#include "state/QXData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

const QStringList kResources{"answerDefolt.png",
                             "answerRight.png",
                             "answerWrong.png",
                             "new_btn.png",
                             "new_right.png",
                             "new_wrong.png",
                             "mel.png",
                             "icon.png",
                             "right.wav",
                             "wrong.wav",
                             "final.wav",
                             "q_cat.png",
                             "q_dog.png",
                             "q_apple.png",
                             "q_banana.png",
                             "q_bus.png",
                             "dnd_fill.png",
                             "dnd_stroke.png",
                             "ComicNeue-Regular.otf",
                             "SF-Text-Regular.otf",
                             "BebasNeue Bold.otf",
                             "BebasNeue Regular.otf"};

}  // namespace

TestScreenFixture::TestScreenFixture()
{
    for (const QString& name : kResources) {
        const QString source = QStringLiteral(WORDMERE_SOURCE_DIR "/resources/") + name;
        // QFile::copy() returns false for a missing source and also for a target that already
        // exists, so a name listed twice in kResources stops the run here.
        if (!QFile::copy(source, folder.resources() + u'/' + name))
            qFatal("cannot copy %s", qPrintable(source));
    }
    audio = FakeAudioBackend::install();
    QXData::shared().levelsTestViewController = &screen;
    screen.resize(wm::layout::screen);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        qFatal("the test screen was never exposed");
}

TestScreenFixture::~TestScreenFixture()
{
    QXData& data = QXData::shared();
    data.levelsTestViewController = nullptr;
    // The constructor sets only levelsTestViewController; the other three are cleared as well, so
    // that a view registered during a test does not stay behind for the next one.
    data.tabViewController = nullptr;
    data.menuViewController = nullptr;
    data.classMenuViewController = nullptr;
    AudioBackend::setCurrent(nullptr);
}

void TestScreenFixture::start(const QString& mode, qint64 numberClass)
{
    screen.startTest(mode, numberClass);
    timers.runDue();
}

QLabel* TestScreenFixture::label(const QString& name) const
{
    return find<QLabel>(name);
}

bool TestScreenFixture::visible(const QString& name) const
{
    // find() has already failed the test when the name is unknown. isVisibleTo() looks at the
    // widget and its parents below the screen, not at whether the window itself is shown.
    const QWidget* widget = find(name);
    return widget && widget->isVisibleTo(&screen);
}

QStringList TestScreenFixture::visiblePanels() const
{
    QStringList shown;
    for (const char* name : {"questionBigPic", "questionDragDrop", "questionFourPic", "answerOkButton",
                             "answerInputText", "answerFourVariant"}) {
        if (visible(QLatin1String(name)))
            shown.append(QLatin1String(name));
    }
    return shown;
}

bool TestScreenFixture::shows(const QPixmap& shown, const QString& name)
{
    // Two null images compare equal, so without the isNull() test a name that yields no picture
    // would match an empty one.
    const QPixmap expected = pictureNamed(name);
    return !expected.isNull() && shown.toImage() == expected.toImage();
}

QPixmap TestScreenFixture::tilePicture(int number) const
{
    // Tiles are numbered from 1: tile 1 is index 0, and number 0 is out of range.
    return screen.arrayAnswers().at(number - 1)->answerImage->image();
}

QStringList TestScreenFixture::sounds() const
{
    QStringList names;
    for (const auto& player : audio->opened)
        names.append(QFileInfo(player->path).fileName());
    return names;
}

QList<Answer> TestScreenFixture::expectedDots() const
{
    QList<Answer> expected;
    // A state other than answered, whatever it is, counts as notanswered.
    for (QuestionState state : screen.engine().run().states())
        expected.append(state == QuestionState::answered ? Answer::answered : Answer::notanswered);
    return expected;
}

QList<Answer> TestScreenFixture::dots() const
{
    return find<PageControl>("pageControl")->array();
}

void TestScreenFixture::shot(const QString& name)
{
    const QString folderName = qEnvironmentVariable("WORDMERE_SHOTS");
    if (folderName.isEmpty())
        return;
    QDir().mkpath(folderName);
    const QString path = folderName + QStringLiteral("/testscreen-") + name + QStringLiteral(".png");
    EXPECT_TRUE(screen.grab().save(path)) << qPrintable(path);
}

QString line(const QStringList& parts)
{
    return parts.join(QStringLiteral("§"));
}
