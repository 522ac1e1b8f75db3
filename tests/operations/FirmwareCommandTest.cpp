// The Tools menu's firmware commands in the window: a package file read and its download started
// against the simulated panel's boot loader, and the package writer, with the files and answers
// an engineer may give them.
#include "EngineFixture.h"
#include "FileDialogSeam.h"
#include "FirmwarePackage.h"
#include "Jobs.h"
#include "PanelSimPeer.h"
#include "TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>

using namespace Data;

namespace {

// `Flash` is `FlashSize` as `qint64`, to match `QByteArray` sizes and offsets.
constexpr qint64 Flash = FlashSize;

// `Pattern` gives deterministic bytes. The `i >> 9` term shifts the pattern every 512 bytes, and
// the seed keeps a flash image apart from an EEPROM one of the same size.
QByteArray Pattern(qint64 size, int seed)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + (i >> 9) + seed) & 0xFF);
    return bytes;
}

// A package whose EEPROM part has n bytes; its stored CRC is right.
QByteArray Package(qint64 n)
{
    // The package is a full flash image followed by the EEPROM part, built with the CRC it stores.
    return Firmware::BuildPackage(Pattern(Flash, 1), Pattern(n, 2));
}

// `AsBytes` copies an image into a `QByteArray` so it can be compared with package slices.
QByteArray AsBytes(const auto& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

const QString DownloadLine = QStringLiteral("   : download firmware...");
const QString WrongSize = QStringLiteral("   : ОШИБКА: НЕВЕРНЫЙ РАЗМЕР ФАЙЛА.");

// The fixture queues the answers the file dialogs give and records each dialog shown. It puts the
// panel's boot loader behind the line, and frames reach the peer with the line's current baud
// rate. It then fills the images and counters with sentinel values and puts a line in the log, so
// a refused or cancelled command can be seen to change nothing.
class FirmwareCommandTest : public EngineTest, public TempFolder {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // With no queued answer left, a dialog answers with an empty string, which counts as a
        // cancel.
        FileDialogSeam::AnswerHook = [this](const FileDialog& d) {
            shown.push_back({d.Title, d.FileName, d.Filter, d.FilterIndex, d.InitialDir});
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        };
        FreshBootLoader();
        panel.answer = [this](const Bytes& frame) { return peer->OnFrame(frame, line->Baud()); };
        // What a refused or cancelled command must leave as it was.
        FlashImage.fill(0x5A);
        EepromImage.fill(0xA5);
        EepromBlocks = 77;
        FirmwareCrc = 0x1234;
        form->TeMemo1->Add(QStringLiteral("an earlier line"));
        earlier = Log();
    }
    void TearDown() override
    {
        FileDialogSeam::AnswerHook = nullptr;
        EngineTest::TearDown();
    }

    // A panel waiting in its boot loader, nothing written to it yet.
    void FreshBootLoader()
    {
        // Each call builds a new simulated panel in boot mode and a peer bound to it, and forgets
        // the frames written so far.
        sim::SimOptions options;
        options.boot = true;
        simPanel = std::make_unique<sim::PanelSim>(std::move(options));
        peer = std::make_unique<PanelSimPeer>(*simPanel, clock);
        line->written.clear();
    }
    void Click(QAction* item) { item->trigger(); }
    // The images as the command found them.
    void ExpectImagesUntouched() const
    {
        EXPECT_EQ(FlashImage[0], 0x5A);
        EXPECT_EQ(FlashImage[Flash - 1], 0x5A);
        EXPECT_EQ(EepromImage[0], 0xA5);
        EXPECT_EQ(EepromImage[EepromSize - 1], 0xA5);
        EXPECT_EQ(EepromBlocks, 77);
        EXPECT_EQ(FirmwareCrc, 0x1234);
    }
    // Nothing went out and the window is idle, the outcome said in the exchange log.
    void ExpectIdleWith(const QStringList& lines) const
    {
        EXPECT_EQ(Log(), lines);
        EXPECT_EQ(SeqState, 0);
        EXPECT_EQ(Sent(), 0u);
        EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
        EXPECT_TRUE(form->TeMemo1->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    }

    struct Shown {
        QString title;
        QString prompt;
        QString filter;
        int filterIndex;
        QString initialDir;
    };
    std::deque<QString> answers; // the dialogs' answers in turn; none left: cancelled
    std::vector<Shown> shown;
    QStringList earlier; // the log before any command
    std::unique_ptr<sim::PanelSim> simPanel;
    std::unique_ptr<PanelSimPeer> peer;
};

// EEPROM parts go out in 16-byte blocks: 17 bytes take 2 blocks and the full 2048 take 128. The
// whole download sends 122 frames plus those blocks, and the progress bar's maximum is one less
// than that. The speed starts at 19200, switches to the download speed for the transfer, and
// returns to 19200 afterwards.
TEST_F(FirmwareCommandTest, DownloadOfAPackageBySize)
{
    struct Case {
        qint64 eeprom; // bytes of the package's EEPROM part
        int blocks;
    };
    for (const Case& c : {Case{0, 0}, Case{17, 2}, Case{EepromSize, 128}}) {
        SCOPED_TRACE(c.eeprom);
        FreshBootLoader();
        shown.clear();
        const QByteArray package = Package(c.eeprom);
        answers = {Put(QStringLiteral("fw.hex"), package)};
        form->BR_19200Click();
        Click(form->CustomItem13);

        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QStringLiteral("    OPEN"));
        EXPECT_EQ(shown[0].prompt, QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ С ПРОШИВКОЙ..."));
        EXPECT_EQ(shown[0].filter, QStringLiteral("hex файлы|*.hex"));
        EXPECT_EQ(shown[0].filterIndex, 1);
        EXPECT_EQ(shown[0].initialDir, QCoreApplication::applicationDirPath());

        // Started: the first flash block is out at the download speed.
        EXPECT_EQ(SeqState, State::Firmware);
        EXPECT_EQ(StepIndex, 0);
        EXPECT_EQ(PendingReq, Awaited::BootAck);
        // `EepromBlocks` is set from the package when the download starts, not when it ends.
        EXPECT_EQ(EepromBlocks, c.blocks);
        EXPECT_EQ(AsBytes(FlashImage), package.first(Flash));
        EXPECT_EQ(FirmwareCrc, Firmware::ImagesOfPackage(package)->crc);
        EXPECT_EQ(form->ComPort1.BaudRate(), DownloadBaud);
        EXPECT_EQ(form->TeProgressBar1->maximum(), c.blocks + 121);
        EXPECT_EQ(form->TeProgressBar1->value(), 1);
        EXPECT_TRUE(form->TeProgressBar1->isVisibleTo(form.get()));
        EXPECT_FALSE(form->Add_Box->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TeMemo1->isVisibleTo(form.get()));
        EXPECT_TRUE(form->TeMemo2->isVisibleTo(form.get()));
        EXPECT_EQ(form->TeMemo2->Lines(), QStringList{DownloadLine});
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(LastSent().size(), 515u);

        // The boot loader holds the package's bytes, the CRC copies at the end of the EEPROM.
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 60000, 5));
        EXPECT_EQ(Sent(), 122u + c.blocks);
        EXPECT_EQ(Log().value(1), QStringLiteral("   : OK."));
        EXPECT_FALSE(simPanel->InBootMode());
        const sim::Bytes& flash = simPanel->Boot().Flash();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()), Flash), package.first(Flash));
        const sim::Bytes& eeprom = simPanel->Boot().Eeprom();
        const QByteArray sent(reinterpret_cast<const char*>(eeprom.data()), EepromSize);
        // The panel's EEPROM holds the package's EEPROM bytes up to `CrcCopiesAt`. From there it
        // holds three copies of the 2-byte CRC that the package stores right after its flash part.
        const qint64 kept = std::min<qint64>(c.eeprom, Firmware::CrcCopiesAt);
        EXPECT_EQ(sent.first(kept), package.sliced(Firmware::PackageMin, kept));
        const QByteArray crc = package.sliced(Flash, 2);
        EXPECT_EQ(sent.sliced(Firmware::CrcCopiesAt), crc + crc + crc);
        EXPECT_EQ(form->ComPort1.BaudRate(), 19200);
    }
}

// A device search cannot cut the download short: the panel gets the whole package.
TEST_F(FirmwareCommandTest, ASearchDoesNotStartDuringTheDownload)
{
    const QByteArray package = Package(17);
    answers = {Put(QStringLiteral("fw.hex"), package)};
    Click(form->CustomItem13);
    // The search is asked for after 60 frames. The firmware job keeps going, the search command
    // still reads "Start", and the panel receives all 124 frames.
    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 60u; }, 60000, 5));
    form->CustomItem5Click();
    EXPECT_EQ(SeqState, State::Firmware);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 60000, 5));
    EXPECT_EQ(Sent(), 122u + 2);
    EXPECT_FALSE(simPanel->InBootMode());
    const sim::Bytes& flash = simPanel->Boot().Flash();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()), Flash), package.first(Flash));
}

// Sizes below `PackageMin` or above `PackageMax` are refused as wrong sizes after the download
// line. 65536 + `PackageMin`, whose low 16 bits equal `PackageMin`, is refused too. A folder or a
// missing file gives only the system's reason. In every case nothing is sent and the images are
// untouched.
TEST_F(FirmwareCommandTest, PackagesThatAreRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hex")));
    struct Case {
        const char* name;
        qint64 size; // -1: no file is made
        QStringList lines;
    };
    const QString folder = Path(QStringLiteral("folder.hex"));
    const QString gone = Path(QStringLiteral("gone.hex"));
    const Case cases[] = {
        {"short.hex", Firmware::PackageMin - 1, {DownloadLine, WrongSize}},
        {"long.hex", Firmware::PackageMax + 1, {DownloadLine, WrongSize}},
        {"wrapped.hex", 65536 + Firmware::PackageMin, {DownloadLine, WrongSize}},
        {"empty.hex", 0, {DownloadLine, WrongSize}},
        {"folder.hex", -1, {QStringLiteral("   : ERROR - ") + folder + QStringLiteral(": not a regular file.")}},
        {"gone.hex", -1, {QStringLiteral("   : ERROR - ") + gone + QStringLiteral(": No such file or directory.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Cases with size -1 answer the dialog with a bare path, and no file is made for it.
        answers = {c.size < 0 ? Path(name) : Put(name, Pattern(c.size, 4))};
        Click(form->CustomItem13);
        ExpectIdleWith(c.lines);
        EXPECT_FALSE(form->Add_Box->isVisibleTo(form.get()));
        ExpectImagesUntouched();
    }
}

// One flipped bit in the flash part makes the stored CRC wrong. The engineer is asked, and a No
// cancels with the CRC line and leaves the images as they were.
TEST_F(FirmwareCommandTest, DamagedPackageGoesOutOnlyWhenTheEngineerSaysSo)
{
    QByteArray package = Package(40);
    package[100] = static_cast<char>(package[100] ^ 0x01);
    const QString path = Put(QStringLiteral("damaged.hex"), package);

    answerYes = false;
    answers = {path};
    Click(form->CustomItem13);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Загрузить эту прошивку в пульт?")));
    ExpectIdleWith({DownloadLine, QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC ПРОШИВКИ В ФАЙЛЕ.")});
    ExpectImagesUntouched();

    // With Yes, the damaged flash goes out as it is. The last byte pair of the EEPROM image takes
    // the package's stored CRC.
    answerYes = true;
    answers = {path};
    Click(form->CustomItem13);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(SeqState, State::Firmware);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(AsBytes(FlashImage), package.first(Flash)); // as the package has it
    EXPECT_EQ(EepromImage[EepromSize - 2], static_cast<std::uint8_t>(package[Flash]));

    // A good package asks nothing.
    SeqState = 0;
    answers = {Put(QStringLiteral("good.hex"), Package(40))};
    Click(form->CustomItem13);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(SeqState, State::Firmware);
}

TEST_F(FirmwareCommandTest, PortThatCannotBeOpenedEndsTheDownloadAtOnce)
{
    // When the port fails to open, the download ends before anything is sent. The speed, progress
    // bar and memo go back, and nothing stays awaited.
    line->openFails = true;
    answers = {Put(QStringLiteral("fw.hex"), Package(0))};
    Click(form->CustomItem13);
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("   : firmware upgrade..."),
                                  QStringLiteral("   : ОСТАНОВЛЕНО - ОШИБКА ОТКРЫТИЯ ПОРТА COM1")}));
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
    EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    Advance(2000);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(Sent(), 0u);
}

// The download and the package writer both ignore a click while the monitor runs, showing no
// dialog. A cancel at the first dialog then leaves the log, the line and the images alone. Only
// fw.hex remains in the folder, so the writer made no file.
TEST_F(FirmwareCommandTest, BothCommandsWaitForNoJobAndStopAtACancel)
{
    for (QAction* item : {form->CustomItem13, form->CustomItem15}) {
        SeqState = State::MonitorPoll;
        answers = {Put(QStringLiteral("fw.hex"), Package(0))};
        Click(item);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(SeqState, State::MonitorPoll);

        SeqState = 0;
        answers.clear();
        Click(item);
        EXPECT_EQ(shown.size(), 1u);
        shown.clear();
        ExpectIdleWith(earlier);
        ExpectImagesUntouched();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                == QStringList{QStringLiteral("fw.hex")});
}

// The package is written beside the flash file, under the flash file's name with its last suffix
// dropped and "_CRYPT.hex" added, so "fw.v2.hex" gives "fw.v2_CRYPT.hex". A shorter flash image
// fills the start of the package's flash part. The EEPROM part follows at `PackageMin`, and the
// stored CRC matches.
TEST_F(FirmwareCommandTest, WriterMakesThePackageBesideTheFlashFile)
{
    struct Case {
        const char* flash;
        const char* package;
        qint64 flashBytes;
        qint64 eepromBytes;
    };
    const Case cases[] = {
        {"main.hex", "main_CRYPT.hex", Flash, 1}, // a whole flash image is taken
        {"main", "main_CRYPT.hex", 1, EepromSize},
        {"fw.v2.hex", "fw.v2_CRYPT.hex", 1000, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flash);
        shown.clear();
        // An earlier case's output is removed so no replace question comes up.
        QFile::remove(Path(QString::fromUtf8(c.package)));
        const QByteArray flash = Pattern(c.flashBytes, 6);
        const QByteArray eeprom = Pattern(c.eepromBytes, 7);
        answers = {Put(QString::fromUtf8(c.flash), flash), Put(QStringLiteral("eeprom.hex"), eeprom)};
        Click(form->CustomItem15);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].title, QStringLiteral("    OPEN HEX FILE OF FLASH"));
        EXPECT_EQ(shown[0].prompt, QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ FLASH"));
        EXPECT_EQ(shown[1].title, QStringLiteral("    OPEN HEX FILE OF EEPROM"));
        EXPECT_EQ(shown[1].prompt, QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ EEPROM"));
        for (const Shown& s : shown) {
            EXPECT_EQ(s.filter, QStringLiteral("hex файлы|*.hex"));
            EXPECT_EQ(s.filterIndex, 1);
            EXPECT_EQ(s.initialDir, QCoreApplication::applicationDirPath());
        }
        const QByteArray written = Contents(Path(QString::fromUtf8(c.package)));
        ASSERT_EQ(written.size(), Firmware::PackageMin + c.eepromBytes);
        EXPECT_EQ(written.first(c.flashBytes), flash);
        EXPECT_EQ(written.sliced(Firmware::PackageMin), eeprom);
        const std::unique_ptr<Firmware::Images> images = Firmware::ImagesOfPackage(written);
        ASSERT_TRUE(images);
        EXPECT_TRUE(images->crcMatches);
        ExpectIdleWith(earlier);
        EXPECT_TRUE(questions.empty());
    }
}

// Every case must leave the earlier output's bytes unchanged. With Yes switched off, only the last
// case reaches the replace question, and its No leaves the log as it was.
TEST_F(FirmwareCommandTest, WriterRefusalsAndCancelsLeaveTheOutputAlone)
{
    const QByteArray old = "a package made before";
    const QString output = Put(QStringLiteral("main_CRYPT.hex"), old);
    const QString flash = Put(QStringLiteral("main.hex"), Pattern(100, 1));
    const QString eeprom = Put(QStringLiteral("eeprom.hex"), Pattern(20, 2));
    struct Case {
        const char* name;
        std::deque<QString> answers;
        QStringList lines; // empty: the log as it was
    };
    // The size limits in the messages are 61440 bytes of flash and 2048 of EEPROM.
    const Case cases[] = {
        {"flash dialog cancelled", {}, {}},
        {"eeprom dialog cancelled", {flash}, {}},
        {"empty flash file", {Put(QStringLiteral("main0.hex"), {})}, {QStringLiteral("   : ОШИБКА: ФАЙЛ FLASH ПУСТ.")}},
        {"flash file too large",
         {Put(QStringLiteral("main1.hex"), Pattern(Flash + 1, 1))},
         {QStringLiteral("   : ОШИБКА: ФАЙЛ FLASH БОЛЬШЕ 61440 БАЙТ.")}},
        {"empty eeprom file",
         {flash, Put(QStringLiteral("e0.hex"), {})},
         {QStringLiteral("   : ОШИБКА: ФАЙЛ EEPROM ПУСТ.")}},
        {"eeprom file too large",
         {flash, Put(QStringLiteral("e1.hex"), Pattern(EepromSize + 1, 2))},
         {QStringLiteral("   : ОШИБКА: ФАЙЛ EEPROM БОЛЬШЕ 2048 БАЙТ.")}},
        {"eeprom file gone",
         {flash, Path(QStringLiteral("gone.hex"))},
         {QStringLiteral("   : ERROR - ") + Path(QStringLiteral("gone.hex"))
          + QStringLiteral(": No such file or directory.")}},
        {"output not to be replaced", {flash, eeprom}, {}},
    };
    answerYes = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = c.answers;
        const QStringList was = Log();
        Click(form->CustomItem15);
        EXPECT_EQ(Contents(output), old);
        ExpectIdleWith(c.lines.isEmpty() ? was : c.lines);
    }
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], QStringLiteral("Файл ") + output + QStringLiteral(" уже существует.\nЗаменить его?"));

    // Answering Yes replaces the output with a package of `PackageMin` plus the 20 EEPROM bytes.
    answerYes = true;
    answers = {flash, eeprom};
    Click(form->CustomItem15);
    EXPECT_EQ(Contents(output).size(), Firmware::PackageMin + 20);

    // An output name that a folder has taken: said, the folder left as it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other_CRYPT.hex")));
    answers = {Put(QStringLiteral("other.hex"), Pattern(10, 1)), eeprom};
    Click(form->CustomItem15);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("   : ERROR - ") + Path(QStringLiteral("other_CRYPT.hex"))
                                 + QStringLiteral(": not a regular file.")});
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("other_CRYPT.hex"))).isDir());
}

TEST_F(FirmwareCommandTest, Screenshots)
{
    // `settle` processes events three times so the window has repainted before it is grabbed.
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    };
    form->show();
    answers = {Put(QStringLiteral("fw.hex"), Package(40))};
    Click(form->CustomItem13);
    // The first shot is taken mid-download, once `StepIndex` reaches 80, and the second after the
    // job ends.
    ASSERT_TRUE(clock.AdvanceUntil([] { return StepIndex >= 80; }, 60000, 5));
    settle();
    const QString dir = QStringLiteral(KZUL_SCREENSHOTS);
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/firmware_download.png")));
    ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 60000, 5));
    settle();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/firmware_done.png")));
}

TEST(FirmwareQuestion, NoIsTheDefaultAnswer)
{
    QWidget parent;
    QPushButton* defaultButton = nullptr;
    QAbstractButton* no = nullptr;
    // The single shot runs inside the message box's own event loop. It finds the visible box,
    // records its default and No buttons, and closes it with No.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                defaultButton = box->defaultButton();
                no = box->button(QMessageBox::No);
                box->done(QMessageBox::No);
            }
        }
    });
    EXPECT_FALSE(MessageBox::AskYesNo(&parent, QStringLiteral("Загрузить?"), true));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(defaultButton, no);
}

} // namespace
