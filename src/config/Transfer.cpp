// The configuration between the model, the panel (68 pages of 192 bytes, as jobs of the
// sequencer) and configuration files (the whole image, no header).
#include "Transfer.h"

#include "ConfigImage.h"
#include "Crc.h"
#include "Data.h"
#include "Dispatch.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "Net.h"
#include "TForm1.h"
#include "ToolActions.h"

#include <QFile>
#include <QGroupBox>
#include <QSaveFile>
#include <QStyle>

#include <algorithm>
#include <memory>

using namespace Data;

namespace {

constexpr std::uint16_t ConfigPages = 0x0F00; // register of page 0
constexpr int PageRegisters = 96;
constexpr std::uint8_t PageStep = 3;   // StepIndex counts 64-byte units; a page is 192 bytes
constexpr std::uint8_t LastPage = 201; // page 67
constexpr int PageBytes = 192;
constexpr int PageData = 3; // the data's offset in a page read's reply
constexpr int ProgressEnd = 203;
constexpr int PageTimeoutMs = 500;
constexpr int PaceMs = 5; // from a page's reply to the next page's request

const QString ReadLine = QStringLiteral("   : чтение конфигурации пульта...");
const QString WriteLine = QStringLiteral("   : запись конфигурации пульта...");
const QString FileFilter = QStringLiteral("bin файлы|*.bin");
const QColor Red{255, 0, 0};

void ShowLine(LogPane* pane, const QColor& color, const QString& line)
{
    pane->SetColor(color);
    pane->Clear();
    pane->Add(line);
}

// A file command's result: in the exchange log, which is brought back in case a refused write
// to the panel left the job pane in its place.
void ReportToLog(TForm1& form, const QColor& color, const QString& line)
{
    form.HideDeviceBox();
    ShowLine(form.TeMemo1, color, line);
    form.TeMemo2->hide();
    form.TeMemo1->show();
}

QString BuildRefusal(BuildResult result)
{
    if (result == BuildResult::DuplicateNumber)
        return QStringLiteral("   : ОШИБКА -> в разделе \"УСЛ. № ЗОНЫ\" имеются дублирующиеся записи.");
    return QStringLiteral("   : ОШИБКА -> для автоматики нужно больше 32 команд; удалите часть правил.");
}

QString ParseRefusal(const ParseResult& result)
{
    using enum ParseResult::Verdict;
    switch (result.verdict) {
    case Blank: return QStringLiteral("   : ОШИБКА -> конфигурация пуста (память не записана).");
    case TooManyNodes:
        return QStringLiteral("   : ОШИБКА -> приборов в конфигурации %1, больше 32: конфигурация не принята.")
            .arg(result.count);
    case TooManyRows:
        return QStringLiteral("   : ОШИБКА -> правил автоматики %1, больше 32: конфигурация не принята.")
            .arg(result.count);
    case Taken:
        if (result.droppedRows > 0)
            return QStringLiteral("   : ОШИБКА -> правил автоматики не принято: %1 (зона или команды вне таблиц).")
                .arg(result.droppedRows);
        break;
    }
    return {};
}

// A configuration whose stored CRC does not match its bytes may be damaged: it replaces the
// window's only when the engineer says so (No, the default, keeps the window's). The same question
// for one read from the panel and one loaded from a file; the cancel line says which was refused.
bool DamagedMayReplace(TForm1& form)
{
    return MessageBox::AskYesNo(
        &form,
        QStringLiteral("Конфигурация пульта не прошла проверку: её контрольная сумма не совпадает "
                       "с данными, конфигурация может быть повреждена.\n"
                       "Заменить ею конфигурацию в окне?"),
        true);
}

// The file commands act only while no job runs; true once the user has chosen a file.
bool ChooseFile(TForm1& form, FileDialog& dialog)
{
    if (SeqState != 0)
        return false;
    dialog.InitialDir = FileDialog::StartFolder();
    dialog.FileName = QStringLiteral("*.bin");
    if (dialog.GetKind() == FileDialog::Kind::Save)
        dialog.DefaultSuffix = QStringLiteral("bin");
    dialog.Filter = FileFilter;
    dialog.FilterIndex = 1;
    return dialog.Execute(&form);
}

void ReportFileError(TForm1& form, const QFileDevice& file)
{
    ReportToLog(form, LogColors::Reply, QStringLiteral("   : ERROR - ") + file.errorString() + u'.');
}

// The panel job's common start: progress, the job pane in place of the log, the first tick.
void StartPageJob(TForm1& form, std::uint8_t state, int progressEnd, const QString& line)
{
    StepIndex = 0;
    form.TeProgressBar1->setRange(0, progressEnd);
    form.TeProgressBar1->SetPosition(1);
    form.TeProgressBar1->show();
    form.RunJob(state);
    form.TeMemo1->hide();
    ShowLine(form.TeMemo2, LogColors::Reply, line);
    form.TeMemo2->show();
}

// A page counts only when its reply has the length the request awaited, and a page write's echo
// only when it repeats the page's register and quantity; anything else may answer another
// request, and is counted as a link error while the page is asked or sent again.
bool PageReplyTaken(bool echo)
{
    return RxCount == RxExpected
           && (!echo || (IoBuf[2] == 0x0F && IoBuf[3] == StepIndex && IoBuf[4] == 0x00 && IoBuf[5] == 0x01));
}

// Advances to the next page; true after the last one.
bool NextPage(TForm1& form)
{
    ErrCount = 0;
    StepIndex = static_cast<std::uint8_t>(StepIndex + PageStep);
    if (StepIndex < ProgressEnd)
        form.TeProgressBar1->SetPosition(StepIndex);
    if (StepIndex <= LastPage)
        return false;
    form.TeProgressBar1->SetPosition(ProgressEnd);
    form.ComPort1.Close();
    return true;
}

// The configuration read replaces the window's.
void TakeReadConfiguration(TForm1& form)
{
    ConfigImage = PageImage;
    const ParseResult parsed = ParseConfigImage(ConfigImage);
    BuildConfigImage(); // the image again as this program builds it; a refusal keeps what was read
    if (parsed.droppedRows > 0)
        form.TeMemo1->Add(ParseRefusal(parsed));
}

Verdict EndConfigRead(TForm1& form)
{
    const bool crcMatches = ImageCrcMatches(PageImage);
    form.EndJob({crcMatches ? ReadLine : ReadLine + QStringLiteral("  ошибка CRC.")});
    if (const ParseResult refused = CheckConfigImage(PageImage); refused.verdict != ParseResult::Verdict::Taken) {
        form.TeMemo1->Add(ParseRefusal(refused));
        return Verdict::RefusedContent; // no "ОК." under a configuration that was not taken
    }
    if (crcMatches) {
        TakeReadConfiguration(form);
        return Verdict::Taken;
    }
    // The image's CRC is what catches a page that came from another request: the question waits
    // until the cycle is over. The last page was taken all the same; its CRC line is not followed
    // by "ОК.".
    form.AfterReplyCycle([&form] {
        if (DamagedMayReplace(form))
            TakeReadConfiguration(form);
        else
            form.TeMemo1->Add(QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC КОНФИГУРАЦИИ ПУЛЬТА."));
    });
    return Verdict::TakenSilently;
}

// The echo of the closing write ends the configuration write.
void EndConfigWrite(TForm1& form)
{
    form.EndJob({WriteLine});
}

void SendPageRead()
{
    SendReadRegisters(static_cast<std::uint16_t>(ConfigPages + StepIndex), PageRegisters, Form1->TeMemo1);
}

void RegisterTransferJobs(TForm1& form)
{
    const QString noAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");
    Jobs::Job read{.kind = ErrorKind::ConfigRead,
                   .timeoutKind = ErrorKind::ConfigRead,
                   .giveUp = {10, QStringLiteral("ЧТЕНИЕ КОНФИГА : ОШИБКИ -> "), {ReadLine, noAnswer}},
                   .searchMayInterrupt = false,
                   .paceMs = PaceMs};
    read.steps = {{State::ConfigRead, Awaited::ConfigPage, true, SendPageRead}};
    Jobs::Register(std::move(read));

    Jobs::Job write{.kind = ErrorKind::ConfigWrite,
                    .timeoutKind = ErrorKind::ConfigWrite,
                    .giveUp = {10, QStringLiteral("ЗАПИСЬ КОНФИГА : ОШИБКИ -> "), {WriteLine, noAnswer}},
                    .searchMayInterrupt = false,
                    .closeQuestion = QStringLiteral("Идёт запись конфигурации в пульт: если закрыть программу "
                                                    "сейчас, пульт останется с частью новой конфигурации.\n"
                                                    "Закрыть программу?"),
                    .paceMs = PaceMs};
    write.steps = {{State::ConfigWrite, Awaited::ConfigPageEcho, true, [] { SendConfigPage(StepIndex); }},
                   {State::ConfigClose, Awaited::ConfigCloseEcho, false,
                    [] { SendWriteRegister(PanelReg::ConfigClose, 0, Form1->TeMemo1); }}};
    Jobs::Register(std::move(write));

    Dispatch::Register(0x03, Awaited::ConfigPage, [&form] { return form.OnConfigPageRead(); });
    Dispatch::Register(0x10, Awaited::ConfigPageEcho, [&form] { return form.OnConfigPageWritten(); });
    Dispatch::Register(0x06, Awaited::ConfigCloseEcho, [&form] {
        EndConfigWrite(form);
        return Verdict::Taken;
    });
}

} // namespace

void SendConfigPage(std::uint8_t k)
{
    IoBuf[0] = DevAddr;
    IoBuf[1] = 0x10;
    IoBuf[2] = 0x0F;
    IoBuf[3] = k;
    IoBuf[4] = 0x00;
    IoBuf[5] = 0x01;
    IoBuf[6] = PageBytes;
    std::copy_n(ConfigImage.begin() + 64 * k, PageBytes, IoBuf.begin() + 7);
    AppendCrc(IoBuf.data(), 7 + PageBytes);
    SendRawFrame(QByteArray(reinterpret_cast<const char*>(IoBuf.data()), IoBufSize), 9 + PageBytes, 8, PageTimeoutMs,
                 Form1->TeMemo1);
}

void TForm1::Load_ButtAClick()
{
    if (SeqState != 0)
        return;
    HideDeviceBox();
    ErrCount = 0;
    PageImage = ConfigImage; // the bytes that only files hold stay the window's
    StartPageJob(*this, State::ConfigRead, ProgressEnd, ReadLine);
}

Verdict TForm1::OnConfigPageRead()
{
    if (!PageReplyTaken(false))
        return Verdict::RefusedOnLine;
    StorePageToImage(StepIndex);
    return NextPage(*this) ? EndConfigRead(*this) : Verdict::Taken;
}

void TForm1::StorePageToImage(std::uint8_t k)
{
    std::copy_n(IoBuf.begin() + PageData, PageBytes, PageImage.begin() + 64 * k);
}

void TForm1::Save_ButtAClick()
{
    if (SeqState != 0)
        return;
    HideDeviceBox();
    ErrCount = 0;
    const BuildResult built = BuildConfigImage();
    if (built != BuildResult::Built) {
        TeMemo1->hide();
        ShowLine(TeMemo2, Red, BuildRefusal(built));
        TeMemo2->show();
        return;
    }
    StartPageJob(*this, State::ConfigWrite, ProgressEnd - 1, WriteLine);
}

Verdict TForm1::OnConfigPageWritten()
{
    if (!PageReplyTaken(true))
        return Verdict::RefusedOnLine;
    if (NextPage(*this))
        SeqState = State::ConfigClose;
    return Verdict::Taken;
}

void TForm1::Load_ButtBClick()
{
    if (!ChooseFile(*this, OpenDialog))
        return;
    QFile file(OpenDialog.FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileError(*this, file);
        return;
    }
    // One byte more than an image, so that a longer file shows.
    const QByteArray bytes = file.read(ConfigImageSize + 1);
    if (file.error() != QFileDevice::NoError) {
        ReportFileError(*this, file);
        return;
    }
    if (bytes.size() != ConfigImageSize) {
        ReportToLog(*this, LogColors::Reply,
                    QStringLiteral("   : ОШИБКА -> размер файла %1 байт, а не %2: файл не загружен.")
                        .arg(std::max<qint64>(file.size(), bytes.size()))
                        .arg(ConfigImageSize));
        return;
    }
    const auto image = std::make_unique<Image>();
    std::copy(bytes.begin(), bytes.end(), image->begin());
    if (const ParseResult refused = CheckConfigImage(*image); refused.verdict != ParseResult::Verdict::Taken) {
        ReportToLog(*this, LogColors::Reply, ParseRefusal(refused));
        return;
    }
    // The program saves every file with a good CRC: one that fails was changed since.
    if (!ImageCrcMatches(*image) && !DamagedMayReplace(*this)) {
        ReportToLog(*this, LogColors::Reply, QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC КОНФИГУРАЦИИ В ФАЙЛЕ."));
        return;
    }
    const ParseResult parsed = ParseConfigImage(*image);
    ConfigImage = *image;
    if (parsed.droppedRows > 0)
        ReportToLog(*this, LogColors::Reply, ParseRefusal(parsed));
}

void TForm1::Save_ButtBClick()
{
    if (!ChooseFile(*this, SaveDialog))
        return;
    const BuildResult built = BuildConfigImage();
    if (built != BuildResult::Built) {
        ReportToLog(*this, Red, BuildRefusal(built));
        return;
    }
    // The name as the dialog gave it: it has added ".bin" to a name without an extension before
    // asking whether to replace an existing file.
    // Written aside and put in place whole: a failed save leaves the previous file as it was.
    QSaveFile file(SaveDialog.FileName);
    const auto* bytes = reinterpret_cast<const char*>(ConfigImage.data());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes, ConfigImageSize) != ConfigImageSize || !file.commit())
        ReportFileError(*this, file);
}

void SetUpConfigTransfer(TForm1& form)
{
    RegisterTransferJobs(form);

    BindToolAction(form, "Load_ButtA", &TForm1::Load_ButtAClick, QStyle::SP_ArrowDown);
    BindToolAction(form, "Load_ButtB", &TForm1::Load_ButtBClick, QStyle::SP_DialogOpenButton);
    BindToolAction(form, "Save_ButtA", &TForm1::Save_ButtAClick, QStyle::SP_ArrowUp);
    BindToolAction(form, "Save_ButtB", &TForm1::Save_ButtBClick, QStyle::SP_DialogSaveButton);
}
