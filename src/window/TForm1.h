#pragma once
// The main window. Its event handlers are members; their bodies live with the subsystem that
// owns them, so the class is one but its code is spread over the subsystem folders.
#include "ComPort.h"
#include "Dispatch.h"
#include "FileDialog.h"
#include "LogPane.h"
#include "PanelRegisters.h"
#include "ParkedCommands.h"
#include "ProgressBar.h"
#include "ScrollBar.h"
#include "SpinEdit.h"
#include "StatusPanels.h"
#include "StringGrid.h"
#include "Timer.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DropDownList;
class QPainter;
class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QWidget;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // A user command that sends a request; the busy guard parks and re-runs these.
    using Command = void (TForm1::*)();
    // Builds the edition's controls from its form (one per executable).
    using FormSetup = void (*)(QMainWindow*);

    TForm1(Clock& clock, std::unique_ptr<PortBackend> port, FormSetup setup);
    ~TForm1() override;

    Clock& clock;

    // The shell's controls, named as the form names them; each page's controls stand in its own
    // section below, bound by the page's set-up routine. Bodies of this section's handlers:
    // src/window (Form.cpp, Window.cpp, PortMenu.cpp).
    QMenuBar* TeMenuBar1 = nullptr;
    QTabWidget* TePageControl1 = nullptr;
    QToolBar* TeToolBar1 = nullptr;
    LogPane* TeMemo1 = nullptr;
    LogPane* TeMemo2 = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    ProgressBar* TeProgressBar1 = nullptr;
    SpinEdit* TeSpinEdit1 = nullptr;
    QLabel* TeLabel5 = nullptr;
    QMenu* PORT1 = nullptr;
    QAction* CustomItem5 = nullptr;
    std::array<QAction*, 8> BaudItems{};  // BR_1200 .. BR_57600
    std::array<QAction*, 6> DelayItems{}; // CustomItem7 .. CustomItem12: 100 .. 350 ms
    QList<QAction*> PortItems;            // the Port menu's items, built at run time
    FileDialog OpenDialog{FileDialog::Kind::Open};
    FileDialog SaveDialog{FileDialog::Kind::Save};

    ComPort ComPort1;
    Timer Timer_Rx;
    Timer Timer_Programm;
    Timer Timer_Wait;
    Timer TimerX1;
    Timer PortFailTimer; // carries a failed send's handling past the caller's return

    // Start-up and window.
    void FormCreate();
    void FormActivate();
    void TeTabSheet1Show() {}
    void TeMemo1MouseDown();
    // Fits the window to a screen of the given height (a scroll bar when it is taller).
    void FitToScreen(int screenHeight);

    // Port, speed and address (src/window/PortMenu.cpp, Form.cpp).
    void BuildPortMenu();
    void TeMenuBar1MouseDown() { BuildPortMenu(); }
    void My(QAction* item);
    void TeSpinEdit1Change();
    void TeSpinEdit1KeyPress() { TeSpinEdit1Change(); }

    // Device search (src/link/Search.cpp).
    void CustomItem5Click();
    void SelectDelay(int index); // the Delay item of index (100 .. 350 ms) is clicked
    void CustomItem7Click() { SelectDelay(0); }
    void CustomItem8Click() { SelectDelay(1); }
    void CustomItem9Click() { SelectDelay(2); }
    void CustomItem10Click() { SelectDelay(3); }
    void CustomItem11Click() { SelectDelay(4); }
    void CustomItem12Click() { SelectDelay(5); }
    Verdict OnSearchReply();
    void SearchPoll(); // the search's step: the next address, or the same one again
    // The reply to a poll was refused because the line showed another answer (behind it, or from
    // another address): the panel's own may have been hidden by it, so the address is asked again.
    void RepeatSearchPoll();
    void SearchNotFound();
    void SearchStopped(std::uint8_t address);

    // Speed items (src/window/Form.cpp).
    void UncheckBaudItems();
    void SelectBaud(int index); // the speed item of index (BaudIndex) is clicked
    void BR_1200Click() { SelectBaud(0); }
    void BR_2400Click() { SelectBaud(1); }
    void BR_4800Click() { SelectBaud(2); }
    void BR_9600Click() { SelectBaud(3); }
    void BR_14400Click() { SelectBaud(4); }
    void BR_19200Click() { SelectBaud(5); }
    void BR_38400Click() { SelectBaud(6); }
    void BR_57600Click() { SelectBaud(7); }

    // Reply reception and the reply cycle (src/link/ReplyCycle.cpp).
    void ComPort1RxChar(const QByteArray& bytes);
    void Timer_RxTimer();

    // Sequencer and busy guard (src/link/Sequencer.cpp).
    void Timer_ProgrammTimer();
    // Starts the job whose first step is `state`: its first tick comes at the job's own pace.
    void RunJob(std::uint8_t state);
    // The busy guard: 1 when the command has been parked (its caller sends nothing), to run again
    // from its beginning after the awaited reply; target says what it acts on.
    std::uint8_t DeferIfBusy(Command handler, CommandTarget target);
    std::uint8_t DeferIfBusy(std::function<void()> again, CommandTarget target);
    bool ReplyAwaited() const;
    // A write of reg waits among the parked commands.
    bool WriteParked(std::uint16_t reg) const { return parked_.Writes(reg); }

    // СТАТУС page: the monitor (src/operations/MonitorJob.cpp).
    QPlainTextEdit* TeMemo3 = nullptr;
    QPushButton* TeButton2 = nullptr;
    void TeButton2Click();
    void StartMonitor();
    void StopMonitor();
    Verdict OnMonitorStart();
    Verdict OnMonitorHead();
    Verdict OnMonitorPoll();
    Verdict OnMonitorEvent();

    // АРХИВ page: the archive grid and the archive jobs (src/operations/ArchivePage.cpp,
    // ArchiveJobs.cpp). A click keeps what it meant when it was made, also when the busy guard runs
    // it later.
    StringGrid* FileGrid = nullptr;
    QPushButton* File_ButtA = nullptr;
    QPushButton* File_ButtB = nullptr;
    QPushButton* File_ButtC = nullptr;
    ProgressBar* TeProgressBar2 = nullptr;
    void File_ButtAClick();
    void File_ButtBClick();
    void File_ButtCClick();
    void StartLast15();
    void StopLast15();
    void StartArchiveDownload();
    void StopArchiveDownload();
    Verdict OnArchiveCount15();
    Verdict OnArchivePointers15();
    Verdict OnArchiveRecord();
    Verdict OnArchivePointersFile();
    Verdict OnArchiveBlock();
    Verdict OnRecordCount();

    // Parameter page ПРОГ.-1 (TeTabSheet3): the parameter block, its one-register writes with
    // their echoes, and the panel clock (src/operations/ParamPage.cpp, ParamWrites.cpp,
    // ClockWrites.cpp).
    QWidget* TeTabSheet3 = nullptr;
    QComboBox* TeSComboBox1 = nullptr; // external interface speed
    QComboBox* TeSComboBox8 = nullptr; // internal interface speed
    QPushButton* AddrC_Butt = nullptr;
    SpinEdit* TeSpinEdit2 = nullptr;   // the address AddrC_Butt writes
    QPushButton* ScrollButt = nullptr; // hidden: writes the bar whose write waits
    ScrollBar* TeScrollBar1 = nullptr; // LCD contrast
    ScrollBar* TeScrollBar2 = nullptr; // sound-notification blocking
    ScrollBar* TeScrollBar3 = nullptr; // clock trim
    ScrollBar* TeScrollBar4 = nullptr; // extra reply time-out of the network devices
    QGroupBox* TeGroupBox10 = nullptr; // contrast caption
    QGroupBox* TeGroupBox3 = nullptr;  // sound-notification caption
    QLabel* Label1 = nullptr;          // clock trim
    QLabel* Label2 = nullptr;          // clock difference
    QLabel* TeLabel9 = nullptr;        // extra reply time-out, ms
    QPushButton* TimeSet_Butt = nullptr;
    QComboBox* TeSComboBox2 = nullptr; // day
    QComboBox* TeSComboBox3 = nullptr; // month
    QComboBox* TeSComboBox4 = nullptr; // year
    QComboBox* TeSComboBox5 = nullptr; // hour
    QComboBox* TeSComboBox6 = nullptr; // minute
    QComboBox* TeSComboBox7 = nullptr; // second
    QPushButton* QueryA_Butt = nullptr;
    void TeTabSheet3Show();
    void QueryA_ButtClick();
    Verdict OnPanelParams();
    void TeSComboBox1Change();
    void TeSComboBox8Change();
    void AddrC_ButtClick();
    void TeScrollBar1Scroll(int code, int pos);
    void TeScrollBar2Scroll(int code, int pos);
    void TeScrollBar3Scroll(int code, int pos);
    void TeScrollBar4Scroll(int code, int pos);
    void ScrollButtClick();
    // The bar whose write waits in SavedWrite, and the position it stands for.
    ScrollBar* SavedBar = nullptr;
    int SavedPos = 0;
    void OnContrastWritten();
    void OnClockTrimWritten();
    void OnSoundBlockWritten();
    void OnExtraTimeoutWritten();
    void TimeSet_ButtClick();
    void TeSComboBox2Change();
    void TeSComboBox3Change();
    void TeSComboBox4Change();
    void TeSComboBox5Change();
    void TeSComboBox6Change();
    void TeSComboBox7Change();

    // Output page ПРОГ.-2 (TeTabSheet5): relay functions and actuator output logic, and the two
    // panel commands of the main window (src/operations/RelayPage.cpp, OutputLogic.cpp,
    // PanelCommands.cpp; edition 1.04 shows the output logic on its parameter page).
    QWidget* TeTabSheet5 = nullptr;
    std::array<QComboBox*, 6> RelayLists{};      // CB_RL1 .. CB_RL6
    std::array<QRadioButton*, 10> LogicRadios{}; // FR_1_RButton .. FR_5_RButton, AL_1_RButton .. AL_5_RButton
    std::array<QButtonGroup*, 4> LogicGroups{}; // ПОЖАР duration, ПОЖАР mode, ТРЕВОГА duration, ТРЕВОГА mode
    QPushButton* Sound_Butt = nullptr;
    QPushButton* Light_Butt = nullptr;
    QPushButton* QueryB_Butt = nullptr;
    void TeTabSheet5Show();
    void QueryB_ButtClick();
    Verdict OnRelayParams();
    void RelayChange(int relay); // relay 0 .. 5 chosen by the user
    void CB_RL1Change() { RelayChange(0); }
    void CB_RL2Change() { RelayChange(1); }
    void CB_RL3Change() { RelayChange(2); }
    void CB_RL4Change() { RelayChange(3); }
    void CB_RL5Change() { RelayChange(4); }
    void CB_RL6Change() { RelayChange(5); }
    void LogicClick(int radio); // radio 0 .. 9 of LogicRadios checked
    void FR_1_RButtonClick() { LogicClick(0); }
    void FR_2_RButtonClick() { LogicClick(1); }
    void FR_3_RButtonClick() { LogicClick(2); }
    void FR_4_RButtonClick() { LogicClick(3); }
    void FR_5_RButtonClick() { LogicClick(4); }
    void AL_1_RButtonClick() { LogicClick(5); }
    void AL_2_RButtonClick() { LogicClick(6); }
    void AL_3_RButtonClick() { LogicClick(7); }
    void AL_4_RButtonClick() { LogicClick(8); }
    void AL_5_RButtonClick() { LogicClick(9); }
    void Sound_ButtClick();
    void Light_ButtClick();

    // Configuration transfer and files (src/config/Transfer.cpp).
    void Load_ButtAClick();
    void Save_ButtAClick();
    void Load_ButtBClick();
    void Save_ButtBClick();
    Verdict OnConfigPageRead();
    Verdict OnConfigPageWritten();
    void StorePageToImage(std::uint8_t k);

    // КОНФИГ.-1 page: node and zone grids, the device panel and the node buttons
    // (src/config/NodePage.cpp, NodeGrids.cpp, DevicePanel.cpp), the in-place editors
    // (CellEditors.cpp) and the group list (GroupList.cpp).
    StringGrid* NodesGrid = nullptr;
    StringGrid* ZoneGrid = nullptr;
    QGroupBox* Add_Box = nullptr;
    QWidget* TeTabSheet12 = nullptr;
    QAction* Up_Butt = nullptr;
    QAction* Down_Butt = nullptr;
    QAction* Del_Butt = nullptr;
    QAction* Add_Butt_00 = nullptr;
    StringGrid* GroupGrid = nullptr;
    QLineEdit* NameEdit = nullptr;
    SpinEdit* AddrEdit = nullptr;
    QListWidget* TypeBox = nullptr;
    void ShowNodesGrid();
    void ShowZoneGrid();
    void FillZoneRows(int rowCount);
    void NodesGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void ZoneGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void NodesGridSelectCell(int col, int row);
    void ZoneGridSelectCell(int col, int row);
    void NodesGridTopLeftChanged();
    void ADD_ButtClick(std::uint8_t type); // ADD_Butt_01 .. ADD_Butt_22, each with its device type
    void Del_ButtClick();
    void Up_ButtClick();
    void Down_ButtClick();
    void TeTabSheet12Show();
    void TeTabSheet12Hide();
    void Add_Butt_00Click();
    void NodesGridDblClick();
    void ZoneGridDblClick();
    void EditZoneCell(int col);
    void NameEditKeyDown(int key);
    void AddrEditChange();
    void AddrEditKeyDown(int key);
    void TypeBoxClick(int index);
    // Hides the device buttons' box that stands over the panes.
    void HideDeviceBox();
    void TimerX1Timer();
    void ShowGroupGrid();
    void HideGroupGrid();
    void GroupGridSelectCell(int col, int row);
    void GroupGridDblClick();
    void GroupGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void EditGroupName();
    // Commits the open name and address editors into the records they were opened on and closes
    // every editor, before anything changes which record is selected.
    void CloseCellEditors();

    // КОНФИГ.-2 page: the automation rules (src/config/AutomationPage.cpp).
    StringGrid* AutoGrid = nullptr;
    StringGrid* AutoNodeGrid = nullptr;
    StringGrid* AutoZoneGrid = nullptr;
    DropDownList* EventBox = nullptr;
    QPushButton* AddAuto_Butt = nullptr;
    QPushButton* DelAuto_Butt = nullptr;
    QPushButton* UpAuto_Butt = nullptr;
    QPushButton* DownAuto_Butt = nullptr;
    void ShowAutoGrid(int row);
    void ShowAutoNodeGrid(int row);
    void ShowAutoZoneGrid(int row);
    void AutoGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void AutoNodeGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void AutoZoneGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected);
    void AutoGridSelectCell(int col, int row);
    void AutoNodeGridSelectCell(int col, int row);
    void AutoZoneGridSelectCell(int col, int row);
    void AutoGridDblClick();
    void AutoNodeGridDblClick();
    void AutoZoneGridDblClick();
    void EventBoxCloseUp();
    void AutoGridKeyPress(QChar key);
    void AutoNodeGridKeyPress(QChar key);
    void AutoZoneGridKeyPress(QChar key);
    void AddAuto_ButtClick();
    void DelAuto_ButtClick();
    void UpAuto_ButtClick();
    void DownAuto_ButtClick();
    // Hides both zone pickers and the event list, then shows every rule with row selected.
    void CloseAutoPickers(int row);

    // Firmware: the Tools menu's download start and package writer (src/operations/FirmwareCommands.cpp,
    // PackageWriter.cpp).
    QAction* CustomItem13 = nullptr; // "Firmware Upgrade..."
    QAction* CustomItem14 = nullptr; // the separator under it
    QAction* CustomItem15 = nullptr; // the hidden package writer
    void CustomItem13Click();
    void CustomItem15Click();

    // Link feedback and job ends (src/link/LinkErrors.cpp).
    void ReportLinkError(std::uint8_t kind);
    // Ends the running job and puts the window back to idle: the status bar, the progress bar,
    // the panes and the job owner's controls; the log then shows `lines` (none: the log is
    // left as it is), and the port is closed.
    void EndJob(const QStringList& lines = {});
    void UpdateStatusBar();
    void OnAddressWritten();
    void OnBaudWritten();

    // A sender could not open or write the port: the error goes to the log (or ends the job
    // with its own lines); the rest of the failure is handled once the caller has returned.
    void SendFailed();
    void PortFailed();
    // Runs fn once the reply cycle that is running has ended (at once, when none runs).
    void AfterReplyCycle(std::function<void()> fn);

    // Wiring: the engine's own dispatch rows and jobs (src/link/LinkWiring.cpp); and what undoes a
    // binding to this window when the window goes (hooks of the other subsystems that call into it;
    // src/window/Form.cpp).
    void WireLink();
    void AddTeardown(std::function<void()> undo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Bind();
    bool SelectPort(const QStringList& names, const QString& current);
    void EndSearch(const QString& line);
    void RunParked();
    void ClosingSteps();
    void AfterPortFailure();
    void RouteFailure(bool timeout);
    void RegisterSearchJob();

    ParkedCommands parked_;
    std::optional<ParkedCommand> running_; // the parked command whose turn it is
    bool pausedForCommand_ = false;        // the job's next tick comes after the pause for a command
    bool portFailurePending_ = false;
    bool inReplyCycle_ = false;
    bool judgingHead_ = false; // the reply waits for the line to say more behind the panel's address
    bool ticking_ = false;
    std::vector<std::function<void()>> afterCycle_;
    std::vector<std::function<void()>> teardowns_;
    bool activated_ = false;
    std::uint8_t addrBeforeSearch_ = MaxBusAddress;
    bool repeatPoll_ = false; // the search's next poll asks the address polled last again
    int pollRepeats_ = 0;     // how often the address polled now has been asked again
    QString lastPortError_;
};

inline TForm1* Form1 = nullptr;
