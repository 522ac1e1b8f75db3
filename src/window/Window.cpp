#include "Data.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "TForm1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

using namespace Data;

void TForm1::FitToScreen(int screenHeight)
{
    if (height() <= screenHeight - 25)
        return;
    // Taller than the screen: the content scrolls, and the window widens by the scroll bar.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* content = takeCentralWidget();
    content->setMinimumSize(content->childrenRect().united(QRect(0, 0, 1, 1)).bottomRight().x() + 1,
                            content->childrenRect().bottom() + 1);
    scroller->setWidget(content);
    setCentralWidget(scroller);
    const int width = this->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setFixedSize(width, screenHeight - 25);
}

void TForm1::FormActivate()
{
    // Once: a later activation (after a message box, or back from another program) must not
    // throw away group names the user has loaded.
    if (activated_)
        return;
    activated_ = true;
    for (int i = 0; i < 10; ++i)
        GroupNames[static_cast<std::size_t>(i)] =
            (QStringLiteral("<НАЗВАНИЕ> : ") + IntToStrZ(static_cast<std::uint16_t>(i), 1) + QStringLiteral("  "))
                .left(16);
    TeMenuBar1->setFocus();
}

void TForm1::TeMemo1MouseDown()
{
    TeMenuBar1->setFocus(); // no caret stays in a pane
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The shared progress bar stands over the status bar, right of its speed panel.
    TeProgressBar1->setGeometry(352, height() - 17, 510, 16);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TeMenuBar1 && event->type() == QEvent::MouseButtonPress)
        TeMenuBar1MouseDown();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (const Jobs::Job* job = Jobs::JobOf(SeqState);
        job && !job->closeQuestion.isEmpty() && !MessageBox::AskYesNo(this, job->closeQuestion, true)) {
        event->ignore(); // the job goes on
        return;
    }
    // A job still running is ended through its own path, so its file is complete and closed
    // and the port is released.
    if (SeqState == State::Search)
        CustomItem5Click();
    else if (SeqState != 0)
        EndJob();
    CloseArchiveFile();
    parked_.Clear();
    for (Timer* timer : {&Timer_Rx, &Timer_Programm, &Timer_Wait, &TimerX1, &PortFailTimer})
        timer->SetEnabled(false);
    ComPort1.Close();
    QMainWindow::closeEvent(event);
}
