#include "Data.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "TForm1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <vector>

using namespace Data;

namespace {

struct GridSetUp {
    StringGrid* TForm1::*grid;
    std::vector<int> widths;
    std::vector<const char*> headings; // nullptr: the heading keeps what the cell holds
    int lines;                         // grid lines counted into the width
    int colCount;                      // 0: as the form has it
};

} // namespace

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
    // throw away group names and grids the user has loaded.
    if (activated_)
        return;
    activated_ = true;
    for (int i = 0; i < 10; ++i)
        GroupNames[static_cast<std::size_t>(i)] = (QStringLiteral("<НАЗВАНИЕ> : ") + IntToStrZ(static_cast<std::uint16_t>(i), 1) + QStringLiteral("  ")).left(16);
    SetUpConfigGrids();
    TeToolBar1->setFixedWidth(NodesGrid->width());
    TeMenuBar1->setFocus();
}

void TForm1::SetUpConfigGrids()
{
    static const GridSetUp grids[] = {
        {&TForm1::AutoGrid, {30, 175, 60, 130, 30, 175, 60, 130},
         {"", "ЗОНА - АКТИВАТОР", "ТИП", "СОБЫТИЕ", "", "ЗОНА - ИСПОЛНИТЕЛЬ", "ТИП", "ДЕЙСТВИЕ"}, 12, 0},
        {&TForm1::AutoNodeGrid, {30, 175, 130, 58}, {nullptr, "ТИП ПРИБОРА", "НАЗВАНИЕ", "АДРЕС"}, 8, 4},
        {&TForm1::AutoZoneGrid, {45, 189, 130}, {"ЗОНА", "НАЗВАНИЕ", "ТИП"}, 7, 3},
        {&TForm1::NodesGrid, {30, 130, 130, 60}, {nullptr, "ТИП ПРИБОРА", "НАЗВАНИЕ", "АДРЕС"}, 8, 0},
        {&TForm1::ZoneGrid, {45, 130, 60, 80, 110}, {"№", "НАЗВАНИЕ", "ТИП", "ГРУППА", "УСЛ. № ЗОНЫ"}, 9, 0},
    };
    for (const GridSetUp& g : grids) {
        StringGrid* grid = this->*g.grid;
        int width = 0;
        for (std::size_t col = 0; col < g.widths.size(); ++col) {
            grid->SetColWidth(static_cast<int>(col), g.widths[col]);
            if (g.headings[col])
                grid->SetCell(static_cast<int>(col), 0, QString::fromUtf8(g.headings[col]));
            width += g.widths[col];
        }
        if (grid == AutoZoneGrid)
            grid->move(AutoNodeGrid->x() + AutoNodeGrid->width() + 30, grid->y());
        grid->resize(width + g.lines * grid->GridLineWidth(), grid->height());
        grid->SetRowCount(2);
        if (g.colCount)
            grid->SetColCount(g.colCount);
    }
}

void TForm1::HideDeviceBox()
{
    Add_Box->hide();
    // The node page's add button stands in the box's place, once that page is set up.
    if (Add_Butt_00)
        Add_Butt_00->setVisible(true);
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
    // A job still running is ended through its own path, so its file is complete and closed
    // and the port is released.
    if (SeqState == State::Search)
        CustomItem5Click();
    else if (SeqState != 0)
        EndJob();
    CloseArchiveFile();
    parked_.clear();
    for (Timer* timer : {&Timer_Rx, &Timer_Programm, &Timer_Wait, &TimerX1, &PortFailTimer})
        timer->SetEnabled(false);
    ComPort1.Close();
    QMainWindow::closeEvent(event);
}
