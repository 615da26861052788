/*
 * Builds the window fixture and the scripted screens that shell tests run against. SetUp()
 * installs the fake services, has the storyboard supply the screens, shows the window and only
 * then attaches the loggers, so a test starts with an empty event log. From there the screens and
 * the watcher write to that shared log, while messages() reads the reporter's events back from its
 * file.
 */
#include "ToolbarTestSupport.h"

#include "kit/TabViewController.h"
#include "shell/MainWindow.h"
#include "state/QXData.h"

#include <tallyvane/UsageReporter.h>

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace wm {

// The widgets are children of this screen and die with it. Their object names matter, because the
// log entries identify a sender by them.
ScriptedTestScreen::ScriptedTestScreen() : typedAnswer(new QLineEdit(this)), next_(new QPushButton(this))
{
    auto* layout = new QVBoxLayout(this);
    typedAnswer->setObjectName(QStringLiteral("typedAnswer"));
    layout->addWidget(typedAnswer);
    for (int i = 0; i < 4; ++i) {
        answers_[std::size_t(i)] = new QPushButton(this);
        answers_[std::size_t(i)]->setObjectName(QStringLiteral("answer%1").arg(i + 1));
        layout->addWidget(answers_[std::size_t(i)]);
    }
    next_->setObjectName(QStringLiteral("nextBtn"));
    layout->addWidget(next_);
}

void ScriptedTestScreen::checkAnswer(QObject* sender)
{
    logEvent(QStringLiteral("checkAnswer ") + (sender ? sender->objectName() : QStringLiteral("none")));
    // As the real screen does: a choice closes the answers; a typed or sentence question ignores a tile.
    if (choiceQuestion && std::find(answers_.cbegin(), answers_.cend(), sender) != answers_.cend())
        answersOpen = false;
}

void ScriptedTestScreen::nextTestAction(QObject* sender)
{
    logEvent(QStringLiteral("nextTestAction ") + (sender ? sender->objectName() : QStringLiteral("none")));
}

// Numbers count from 1 as in the object names: 1 gives answers_[0], 4 gives answers_[3], and 0 or
// 5 give null.
QAbstractButton* ScriptedTestScreen::answerButton(int number) const
{
    return number >= 1 && number <= 4 ? answers_[std::size_t(number - 1)] : nullptr;
}

void ScriptedModeMenu::setMenu()
{
    logEvent(QStringLiteral("setMenu page %1").arg(tabView()->currentIndex()));
}

ViewController* ToolbarStoryboard::makePreferences()
{
    ViewController* controller = Storyboard::makePreferences();
    // The list holds QPointers, so an entry turns null once its controller is destroyed.
    preferences.append(controller);
    return controller;
}

void ShellWindowTest::SetUp()
{
    backend = LoggingAudioBackend::install();
    services = &FakeServices::install();
    UsageReporter::start(testenv::root() + QStringLiteral("/reporter"));
    controller = makeController(storyboard);
    controller->windowDidLoad();
    // Delivers what loading has queued before the window is shown.
    QCoreApplication::sendPostedEvents();
    controller->showWindow();
    window = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(testScreen(), nullptr);
    QObject::connect(QXData::shared().tabViewController, &TabViewController::selectedTabChanged,
                     [](int index) { logEvent(QStringLiteral("tab %1").arg(index)); });
    logToolbarPosts(&watcher);
    // Drops what start-up logged, so tests can compare the log from its beginning.
    eventLog().clear();
}

void ShellWindowTest::TearDown()
{
    // Destroys the controller while the other fixture members still exist; left to the destructor,
    // watcher would go first, being declared later.
    controller.reset();
}

std::unique_ptr<WindowController> ShellWindowTest::makeController(ToolbarStoryboard& board)
{
    return std::make_unique<WindowController>(nullptr, board);
}

ScriptedTestScreen* ShellWindowTest::testScreen() const
{
    // Gives null when the published screen is of another type, which SetUp() rules out at the
    // start.
    return dynamic_cast<ScriptedTestScreen*>(QXData::shared().levelsTestViewController);
}

QAction* ShellWindowTest::item(const char* operation) const
{
    QMenu* menu = testMenu();
    return menu ? menu->findChild<QAction*>(QLatin1String(operation)) : nullptr;
}

// A file that cannot be opened counts as no events yet. A line that is not valid JSON still adds
// an entry, an empty name.
QStringList ShellWindowTest::messages()
{
    QStringList names;
    QFile file(UsageReporter::eventsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The newline after the last event leaves an empty piece: two events split into three
        // pieces and give two names.
        if (!line.isEmpty())
            names.append(QJsonDocument::fromJson(line).object().value(QStringLiteral("name")).toString());
    }
    return names;
}

void ShellWindowTest::setState(StateApp state)
{
    QXData::shared().setStateApp(state);
}

}  // namespace wm
