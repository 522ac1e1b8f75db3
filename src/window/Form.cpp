/*
 * Builds the main window in a fixed order: the edition's form creates the controls, Bind looks
 * them up by name, the timers and port get their handlers, the menu items are connected, and
 * FormCreate sets the start state. Lookups need the form's controls, the connections need the
 * looked-up actions, and FormCreate already drives the port through SelectBaud and BuildPortMenu.
 * At destruction, outside bindings are undone, then the dispatch rows and jobs are emptied and the
 * global Form1 is cleared.
 */
#include "TForm1.h"

#include "Data.h"
#include "Dispatch.h"
#include "FormControl.h"
#include "FramePacer.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "Net.h"
#include "Speeds.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

using namespace Data;

// Intervals are in milliseconds; each timer starts disabled until its owner enables it.
TForm1::TForm1(Clock& clk, std::unique_ptr<PortBackend> port, FormSetup setup)
    : clock(clk), ComPort1(clk, std::move(port)), Timer_Rx(clk, 5), Timer_Programm(clk, 5), Timer_Wait(clk, 20),
      TimerX1(clk, 100), PortFailTimer(clk, 1)
{
    Form1 = this;
    // The form must build its controls first: Bind finds them by name, and a missing one stops the
    // program.
    setup(this);
    new FramePacer(this, clk); // a job's many changes are painted at a human pace
    // A fixed border with the system menu and the minimise box; no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Bind fills BaudItems and DelayItems, which the connection loops below index.
    Bind();

    Timer_Rx.OnTimer = [this] { Timer_RxTimer(); };
    ComPort1.OnFrameOut = RestartReplyTimer;
    ComPort1.OnWriteFailed = [this] { SendFailed(); };
    Timer_Programm.OnTimer = [this] { Timer_ProgrammTimer(); };
    Timer_Wait.OnTimer = [this] { RunParked(); };
    PortFailTimer.OnTimer = [this] { AfterPortFailure(); };

    // Set before FormCreate: BuildPortMenu keeps the port in use when it is listed, so COM1 stays
    // chosen unless it is absent.
    ComPort1.SetPort(QStringLiteral("COM1"));
    ComPort1.ReadLength = [] { return static_cast<int>(RxExpected); };
    ComPort1.OnRxChar = [this](const QByteArray& bytes) { ComPort1RxChar(bytes); };

    // Each handler array follows the order of the item array it pairs with, so index i connects
    // item i to its handler.
    const Command baudClicks[] = {&TForm1::BR_1200Click,  &TForm1::BR_2400Click,  &TForm1::BR_4800Click,
                                  &TForm1::BR_9600Click,  &TForm1::BR_14400Click, &TForm1::BR_19200Click,
                                  &TForm1::BR_38400Click, &TForm1::BR_57600Click};
    for (std::size_t i = 0; i < BaudItems.size(); ++i)
        connect(BaudItems[i], &QAction::triggered, this, baudClicks[i]);
    const Command delayClicks[] = {&TForm1::CustomItem7Click,  &TForm1::CustomItem8Click,  &TForm1::CustomItem9Click,
                                   &TForm1::CustomItem10Click, &TForm1::CustomItem11Click, &TForm1::CustomItem12Click};
    for (std::size_t i = 0; i < DelayItems.size(); ++i)
        connect(DelayItems[i], &QAction::triggered, this, delayClicks[i]);
    connect(CustomItem5, &QAction::triggered, this, &TForm1::CustomItem5Click);
    connect(TeSpinEdit1, &SpinEdit::Change, this, &TForm1::TeSpinEdit1Change);
    connect(TeSpinEdit1, &SpinEdit::EnterPressed, this, &TForm1::TeSpinEdit1KeyPress);
    connect(TeMemo1, &LogPane::mousePressed, this, &TForm1::TeMemo1MouseDown);
    connect(TeMemo2, &LogPane::mousePressed, this, &TForm1::TeMemo1MouseDown);
    TeMenuBar1->installEventFilter(this);

    // Last, so the port handlers above are in place when SelectBaud and BuildPortMenu act on the
    // port.
    FormCreate();
}

TForm1::~TForm1()
{
    // Everything bound to this window goes with it: the dispatch rows and jobs call into it.
    for (auto it = teardowns_.rbegin(); it != teardowns_.rend(); ++it)
        (*it)();
    Dispatch::Clear();
    Jobs::Clear();
    // Cleared only while it still points here, so a newer window's global is left alone.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::AddTeardown(std::function<void()> undo)
{
    teardowns_.push_back(std::move(undo));
}

void TForm1::Bind()
{
    TeMenuBar1 = FormControl<QMenuBar>(*this, "TeMenuBar1");
    TePageControl1 = FormControl<QTabWidget>(*this, "TePageControl1");
    TeToolBar1 = FormControl<QToolBar>(*this, "TeToolBar1");
    TeMemo1 = FormControl<LogPane>(*this, "TeMemo1");
    TeMemo2 = FormControl<LogPane>(*this, "TeMemo2");
    StatusBar1 = FormControl<StatusPanels>(*this, "StatusBar1");
    TeProgressBar1 = FormControl<ProgressBar>(*this, "TeProgressBar1");
    TeSpinEdit1 = FormControl<SpinEdit>(*this, "TeSpinEdit1");
    TeLabel5 = FormControl<QLabel>(*this, "TeLabel5");
    PORT1 = FormControl<QMenu>(*this, "PORT1");
    CustomItem5 = FormControl<QAction>(*this, "CustomItem5");
    for (std::size_t i = 0; i < DelayItems.size(); ++i)
        DelayItems[i] = FormControl<QAction>(*this, QStringLiteral("CustomItem%1").arg(7 + i).toLatin1().constData());
    static const char* const baudNames[] = {"BR_1200",  "BR_2400",  "BR_4800",  "BR_9600",
                                            "BR_14400", "BR_19200", "BR_38400", "BR_57600"};
    for (std::size_t i = 0; i < BaudItems.size(); ++i)
        BaudItems[i] = FormControl<QAction>(*this, baudNames[i]);

    StatusBar1->AddPanel(50, Qt::AlignHCenter);
    StatusBar1->AddPanel(100, Qt::AlignHCenter);
    StatusBar1->AddPanel(-1, Qt::AlignLeft); // 1105 pixels: wider than the window

    OpenDialog.Filter = QStringLiteral("bin файлы|*.bin|hex файлы|*.hex");
    SaveDialog.Filter = QStringLiteral("bin файлы|*.bin");
    TeProgressBar1->setParent(this); // placed over the status bar by resizeEvent
}

void TForm1::FormCreate()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Sized for the screen first, so the centring below uses the final size: the window's centre
    // is moved onto the free area's centre.
    FitToScreen(screen.height());
    move(screen.center() - rect().center());

    RxCount = 0;
    DevAddr = MaxBusAddress;
    // Index 7 is the BR_57600 item.
    BaudIndex = 7;
    TeLabel5->setText(QStringLiteral("Адрес прибора - ") + IntToStrZ(DevAddr, 3));
    TeSpinEdit1->SetValue(DevAddr);
    UpdateStatusBar();
    SelectBaud(BaudIndex);
    TePageControl1->setCurrentIndex(0);
    BuildPortMenu();
}

void TForm1::UncheckBaudItems()
{
    for (QAction* item : BaudItems)
        item->setChecked(false);
}

void TForm1::SelectBaud(int index)
{
    // Clearing every item before checking one leaves exactly one speed checked; index must lie in
    // 0 .. 7, the eight speed items.
    UncheckBaudItems();
    BaudItems[index]->setChecked(true);
    StatusBar1->SetText(1, QStringLiteral("BaudRate = ") + QString::number(BaudRates[index]));
    ComPort1.SetBaudRate(BaudRates[index]);
    BaudIndex = static_cast<std::uint8_t>(index);
}

void TForm1::TeSpinEdit1Change()
{
    // Only the low byte is kept: a value of 300 becomes 44.
    DevAddr = static_cast<std::uint8_t>(TeSpinEdit1->Value() & 0xFF);
    UpdateStatusBar();
    TeLabel5->setText(QStringLiteral("Адрес прибора - ") + IntToStrZ(DevAddr, 3));
}
