#include "testscreen/LevelsTestViewController.h"

namespace wm {

LevelsTestViewController::LevelsTestViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("LevelsTestViewController"));
}

void LevelsTestViewController::startTest(const QString&, qint64) {}
void LevelsTestViewController::setQuiz() {}
void LevelsTestViewController::checkAnswer(QObject*) {}
bool LevelsTestViewController::enabledAnswer() const
{
    return false;
}
void LevelsTestViewController::skipQuestion() {}
void LevelsTestViewController::restartTest() {}
void LevelsTestViewController::restartTestInFinal() {}
void LevelsTestViewController::nextTestAction(QObject*) {}
void LevelsTestViewController::setFinal() {}

QString LevelsTestViewController::levelName() const
{
    return {};
}
qint64 LevelsTestViewController::numberClass() const
{
    return 0;
}
float LevelsTestViewController::percentRightAnswer() const
{
    return 0;
}
QAbstractButton* LevelsTestViewController::answerButton(int) const
{
    return nullptr;
}
QAbstractButton* LevelsTestViewController::nextBtn() const
{
    return nullptr;
}

}  // namespace wm
