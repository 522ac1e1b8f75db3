#include "EngineFixture.h"
#include "MessageBoxSeam.h"
#include "Net.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Data;

class LinkErrorTest : public EngineTest {
protected:
    void StartJob(std::uint8_t state)
    {
        SeqState = state;
        ErrCount = 0;
        form->Timer_Programm.SetInterval(5);
        form->Timer_Programm.SetEnabled(true);
    }
    const QString deviceText = QStringLiteral("DEVICE : А = 247; Baud = 57600");
};

TEST_F(LinkErrorTest, CountedJobsGiveUpAtTheirLimit)
{
    const QString noAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");
    struct Case {
        std::uint8_t state;
        int limit;
        QString title;
        QStringList lines;
        int timeoutMs = 350;
    };
    const Case cases[] = {
        {1, 10, "ЧТЕНИЕ КОНФИГА : ОШИБКИ -> ", {"   : чтение конфигурации пульта...", noAnswer}},
        {2, 10, "ЗАПИСЬ КОНФИГА : ОШИБКИ -> ", {"   : запись конфигурации пульта...", noAnswer}, 500},
        {3, 10, "ЗАПИСЬ КОНФИГА : ОШИБКИ -> ", {"   : запись конфигурации пульта...", noAnswer}},
        {5, 20, "ЧТЕНИЕ АРХИВА : ОШИБКИ -> ", {"   : чтение архива событий...", noAnswer}},
        {8, 20, "ЧТЕНИЕ АРХИВА : ОШИБКИ -> ", {"   : чтение архива событий...", noAnswer}},
        {250,
         5,
         "UPGRADE PROCESS : ОШИБКИ -> ",
         {"   : firmware upgrade...", "   : ERROR: Нет ответа от пульта.",
          "   : ? -> Перезапустить пульт в режиме загрузчика;", "   :   -> Проверить настройки COM порта;"},
         1000},
    };
    for (const Case& c : cases) {
        StartJob(c.state);
        form->TeMemo2->show();
        form->TeProgressBar1->show();
        QStringList counts;
        for (int i = 0; i < c.limit + 1 && SeqState != 0; ++i) {
            // The tick, then the reply time-out; after a time-out the repeat waits as long again
            // for the line to fall quiet.
            Advance(i == 0 ? 5 + c.timeoutMs : 2 * c.timeoutMs);
            counts << Status(2);
        }
        ASSERT_EQ(counts.size(), c.limit + 1) << int(c.state);
        EXPECT_EQ(counts[0], c.title + QStringLiteral("01")) << int(c.state);
        EXPECT_EQ(counts[c.limit - 1], c.title + IntToStrZ(static_cast<std::uint16_t>(c.limit), 2));
        EXPECT_EQ(counts.last(), deviceText);
        EXPECT_EQ(Log(), c.lines) << int(c.state);
        EXPECT_EQ(SeqState, 0);
        EXPECT_FALSE(form->ComPort1.Connected());
        EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
        const std::size_t sent = Sent();
        Advance(5000);
        EXPECT_EQ(Sent(), sent) << "a given-up job sends nothing more";
    }
}

TEST_F(LinkErrorTest, AnAcceptedReplyRestartsTheCount)
{
    bool answer = false;
    panel.answer = [&](const Bytes& f) {
        if (!answer)
            return std::vector<PeerChunk>{};
        answer = false;
        Bytes r{f[0], 0x03, 192};
        r.resize(195);
        return std::vector<PeerChunk>{{10, WithCrc(r)}};
    };
    Dispatch::Replace(0x03, 20, [] {
        ErrCount = 0;
        StepIndex = static_cast<std::uint8_t>(StepIndex + 3);
        return Verdict::Taken;
    });
    StartJob(1);
    EXPECT_TRUE(clock.AdvanceUntil([] { return ErrCount == 10; }, 10 * 700));
    answer = true;
    EXPECT_TRUE(clock.AdvanceUntil([] { return ErrCount == 0; }, 400));
    EXPECT_TRUE(clock.AdvanceUntil([] { return ErrCount == 10; }, 10 * 700));
    EXPECT_EQ(SeqState, 1);
}

TEST_F(LinkErrorTest, ExceptionRepliesInACountedJobAreErrorsToo)
{
    panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{10, WithCrc({0xF7, 0x83, 0x02})}}; };
    StartJob(1);
    Advance(11 * 170); // the short reply ends by the read gap; an exception needs no quiet line
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log().first(), QStringLiteral("   : чтение конфигурации пульта..."));
    EXPECT_EQ(Sent(), 11u);
}

// A reply refused on the line may be followed by a late answer: its repeat waits until the line
// has been quiet for a reply time-out. One refused for what it says was the request's answer:
// the repeat goes out at the next tick. Both are errors of the step.
TEST_F(LinkErrorTest, RefusedRepliesInACountedJobAreErrorsToo)
{
    struct Case {
        Verdict verdict;
        int fromMs, toMs; // when the repeat goes out after the refused reply's cycle
    };
    const Case cases[] = {{Verdict::RefusedOnLine, 350, 400}, {Verdict::RefusedContent, 5, 10}};
    for (const Case& c : cases) {
        std::vector<std::int64_t> sentAt;
        panel.answer = [&](const Bytes& f) {
            sentAt.push_back(clock.NowMs());
            Bytes r{f[0], 0x03, 192};
            r.resize(195);
            return std::vector<PeerChunk>{{10, WithCrc(r)}};
        };
        std::int64_t refusedAt = 0;
        Dispatch::Replace(0x03, 20, [&] {
            refusedAt = clock.NowMs();
            return c.verdict;
        });
        StartJob(1);
        ASSERT_TRUE(clock.AdvanceUntil([&] { return sentAt.size() == 2; }, 1000));
        EXPECT_EQ(Status(2), QStringLiteral("ЧТЕНИЕ КОНФИГА : ОШИБКИ -> 01"));
        EXPECT_GE(sentAt[1] - refusedAt, c.fromMs) << int(c.verdict);
        EXPECT_LE(sentAt[1] - refusedAt, c.toMs) << int(c.verdict);
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 11 * 500));
        EXPECT_EQ(sentAt.size(), 11u) << int(c.verdict);
        EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.")) << int(c.verdict);
        Advance(1000);
    }
}

TEST_F(LinkErrorTest, ArchiveDownloadGiveUpRestoresButtonsAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file_.txt"));
    ArchiveFile = std::make_unique<QFile>(path);
    ASSERT_TRUE(ArchiveFile->open(QIODevice::WriteOnly));
    ArchiveFile->write("line 1\r\n");
    ArchToFile = 1;
    form->File_ButtA->setText(QStringLiteral("СТОП"));
    form->File_ButtB->setEnabled(false);
    form->File_ButtC->setEnabled(false);
    StartJob(8);
    Advance(21 * 710);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
    EXPECT_TRUE(form->File_ButtB->isEnabled());
    EXPECT_TRUE(form->File_ButtC->isEnabled());
    EXPECT_EQ(ArchToFile, 0);
    EXPECT_FALSE(ArchiveFile);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("line 1\r\n"));
}

TEST_F(LinkErrorTest, SearchEndsOnlyAtTheLastAddress)
{
    SeqState = 254;
    DevAddr = 200;
    form->ReportLinkError(254);
    EXPECT_EQ(SeqState, 254);
    DevAddr = 247;
    form->CustomItem5->setText(QStringLiteral("Stop"));
    form->ReportLinkError(254);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН..."));
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    EXPECT_EQ(form->TeSpinEdit1->value(), 247);
}

TEST_F(LinkErrorTest, MonitorErrorsAreShownNotCounted)
{
    SeqState = 17;
    form->ReportLinkError(16);
    form->ReportLinkError(17);
    EXPECT_EQ(Log().mid(2), (QStringList{"   : CRC ERROR.", "   : TIME OUT."}));
    EXPECT_EQ(ErrCount, 0);
    EXPECT_EQ(SeqState, 17);
}

// A panel given a new address may echo the write from the address asked or from the new one:
// either echo moves the program to the new address. An echo from any other address is refused.
TEST_F(LinkErrorTest, EchoOfAnAddressWrite)
{
    struct Case {
        std::uint8_t from; // the echo's address
        std::uint8_t addr; // DevAddr after it
        QString last;      // the log's last line
        Bytes behind = {}; // the line's stray bytes after the echo
    };
    const Case cases[] = {
        {247, 12, "   : ОК."},
        {12, 12, "   : ОК."},
        {5, 247, "   : ОШИБКА -> ответ с адреса 005 на запрос к адресу 247."},
        {247, 12, "   : ОК.", {0xF8}},
        {247, 12, "   : ОК.", {12}}, // the new address alone: it may begin an answer, so it is waited on
        {247, 247, "   : ОШИБКА -> за ответом на линии ещё байты.", WithCrc({12, 0x06, 0x00, 0x01, 0x00, 0x0C})},
    };
    for (const Case& c : cases) {
        form->TeSpinEdit1->SetValue(247);
        form->TeSpinEdit2->SetValue(12);
        Bytes echo = WithCrc({c.from, 0x06, 0x00, 0x01, 0x00, 0x0C});
        echo.insert(echo.end(), c.behind.begin(), c.behind.end());
        panel.AlwaysReply(echo);
        form->AddrC_Butt->click();
        ASSERT_EQ(LastSent(), WithCrc({0xF7, 0x06, 0x00, 0x01, 0x00, 0x0C}));
        Advance(1000);
        EXPECT_EQ(DevAddr, c.addr) << int(c.from);
        EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - ") + IntToStrZ(c.addr, 3)) << int(c.from);
        EXPECT_EQ(Status(2), QStringLiteral("DEVICE : А = %1; Baud = 57600").arg(IntToStrZ(c.addr, 3))) << int(c.from);
        EXPECT_EQ(Log().last(), c.last) << int(c.from);
    }
}

TEST_F(LinkErrorTest, EchoOfASpeedWrite)
{
    struct Case {
        std::uint8_t value;
        bool yes;
        std::uint8_t index;
        int portBaud;
        Bytes behind = {}; // the line's stray bytes after the echo: a converter glitching as the speed changes
    };
    const Case cases[] = {{4, true, 3, 9600},
                          {8, true, 7, 57600},
                          {0, true, 3, 9600},
                          {9, true, 3, 9600},
                          {2, false, 1, 9600},
                          {8, true, 7, 57600, {0x00}},
                          {4, true, 3, 9600, {0x00, 0x00, 0x00}}};
    // The question is asked once the echo's reply cycle is over, with nothing awaited any more.
    bool cycleOver = false;
    MessageBoxSeam::AnswerHook = [&](const QString& text) {
        questions.push_back(text);
        cycleOver = PendingReq == 0 && !form->Timer_Rx.Enabled() && Log().last() == QStringLiteral("   : ОК.");
        return answerYes;
    };
    for (const Case& c : cases) {
        cycleOver = false;
        answerYes = c.yes;
        Bytes echo = WithCrc({0xF7, 0x06, 0x00, 0x02, 0x00, c.value});
        echo.insert(echo.end(), c.behind.begin(), c.behind.end());
        panel.AlwaysReply(echo);
        SendWriteRegister(2, c.value, form->TeMemo1);
        PendingReq = 2;
        Advance(100);
        EXPECT_EQ(BaudIndex, c.index) << int(c.value);
        EXPECT_TRUE(Status(2).endsWith(QStringLiteral("; Baud = ") + QString::number(BaudRates[c.index])));
        EXPECT_EQ(form->ComPort1.BaudRate(), c.portBaud) << int(c.value);
        EXPECT_EQ(questions.last(), QStringLiteral("Сменить скорость обмена COM-порта ПК?"));
        EXPECT_TRUE(cycleOver) << int(c.value);
        if (c.yes) {
            EXPECT_TRUE(form->BaudItems[c.index]->isChecked());
            EXPECT_EQ(Status(1), QStringLiteral("BaudRate = ") + QString::number(BaudRates[c.index]));
        }
    }
}

TEST_F(LinkErrorTest, PortFailureInAJobEndsItWithTheErrorInView)
{
    form->ComPort1.SetPort(QStringLiteral("ttyUSB3"));
    line->openFails = true;
    form->TeMemo2->show();
    form->TeMemo1->hide();
    form->TeProgressBar1->show();
    StartJob(1);
    Advance(50);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА ttyUSB3"));
    EXPECT_TRUE(form->TeMemo1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
    EXPECT_EQ(Status(2), deviceText);
    EXPECT_FALSE(form->Timer_Programm.Enabled());

    line->openFails = false; // the adapter is back: the next job runs
    panel.AlwaysReply(WithCrc({0xF7, 0x83, 0x02}));
    StartJob(4);
    Advance(10);
    EXPECT_EQ(Sent(), 1u);
}

// A frame handed to the line can still fail to go out (the adapter refuses it later): that is a
// failed send, handled as one, not a time-out.
TEST_F(LinkErrorTest, AWriteThatFailsAfterItWasHandedOverIsAFailedSend)
{
    form->TeMemo2->show();
    StartJob(1);
    Advance(5);
    ASSERT_EQ(Sent(), 1u);
    line->OnWriteFailed(QStringLiteral("Input/output error"));
    Advance(5);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА COM1"));
    EXPECT_FALSE(form->Timer_Rx.Enabled());
    EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    Advance(2000);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(LinkErrorTest, StatusUpdateKeepsTheDownloadSpeed)
{
    form->ComPort1.SetBaudRate(DownloadBaud);
    SeqState = 250;
    form->UpdateStatusBar();
    EXPECT_EQ(form->ComPort1.BaudRate(), DownloadBaud);
    SeqState = 0;
    form->UpdateStatusBar();
    EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
}

TEST_F(LinkErrorTest, RepliesThatAreNotTheStepsAnswerCountInACountedJob)
{
    struct Case {
        const char* name;
        Bytes reply;
        int shortBy; // a reply shorter than awaited ends by the read gap
    };
    const Case cases[] = {
        {"byte count beyond the reply", WithCrc({0xF7, 0x03, 0xC0, 0x00, 0x01}), 1},
        {"another function", WithCrc({0xF7, 0x2B, 0x00}), 1},
        {"a write's echo", WithCrc({0xF7, 0x06, 0x0F, 0x00, 0x00, 0x60}), 1},
        {"FF FF", {0xFF, 0xFF}, 1},
    };
    for (const Case& c : cases) {
        panel.answer = [&](const Bytes&) { return std::vector<PeerChunk>{{10, c.reply}}; };
        StartJob(1);
        Advance(5 + 10 + 150 + 5);
        EXPECT_EQ(ErrCount, 1) << c.name;
        EXPECT_EQ(Status(2), QStringLiteral("ЧТЕНИЕ КОНФИГА : ОШИБКИ -> 01")) << c.name;
        EXPECT_NE(Log().last(), QStringLiteral("   : ОК.")) << c.name;
        SeqState = 0;
        Advance(1000);
    }
}

TEST_F(LinkErrorTest, AUserCommandsOwnReplyDuringAJobIsNotTheJobsError)
{
    panel.answer = [](const Bytes& f) {
        if (f[1] == 0x06)
            return std::vector<PeerChunk>{{10, WithCrc({f[0], 0x86, 0x02})}};
        Bytes r{f[0], 0x03, 192};
        r.resize(195);
        return std::vector<PeerChunk>{{10, WithCrc(r)}};
    };
    Dispatch::Replace(0x03, 20, [] {
        StepIndex = static_cast<std::uint8_t>(StepIndex + 3);
        return Verdict::Taken;
    });
    StartJob(1);
    Advance(22);                                  // the first page is in, the next tick is due
    form->Timer_Programm.SetEnabled(false);       // between two steps, as the busy guard leaves it
    SendWriteRegister(17, 0xA920, form->TeMemo1); // refused by the panel
    PendingReq = 29;
    Advance(167); // the short refusal ends by the read gap; its cycle at 187, the next tick at 192
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА."));
    EXPECT_EQ(ErrCount, 0);
}

TEST_F(LinkErrorTest, AWriteThatFailsIsAPortFailureToo)
{
    form->ComPort1.Open();
    line->writeFails = true;
    SendWriteRegister(17, 0xA920, form->TeMemo1);
    PendingReq = 29;
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА COM1"));
    Advance(5);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_FALSE(form->ComPort1.Connected());

    StartJob(2);
    Advance(10);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА COM1"));
}

TEST_F(LinkErrorTest, LastFifteenGiveUpRestoresTheArchivePage)
{
    ArchLast15 = 1;
    form->File_ButtA->setEnabled(false);
    form->File_ButtB->setText(QStringLiteral("СТОП"));
    form->File_ButtC->setEnabled(false);
    form->TeProgressBar2->show();
    StartJob(6);
    Advance(21 * 710);
    EXPECT_EQ(SeqState, 0);
    EXPECT_TRUE(form->File_ButtA->isEnabled());
    EXPECT_EQ(form->File_ButtB->text(), QStringLiteral("АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ"));
    EXPECT_TRUE(form->File_ButtC->isEnabled());
    EXPECT_FALSE(form->TeProgressBar2->isVisibleTo(form.get()));
    EXPECT_EQ(ArchLast15, 0);
}

TEST_F(LinkErrorTest, AReplyCutOffMidwayEndsInATimeOutAndTheJobGoesOn)
{
    Bytes page{0xF7, 0x03, 192};
    page.resize(195);
    page = WithCrc(page);
    bool cut = true;
    panel.answer = [&](const Bytes&) {
        if (cut) // the first 20 bytes, then the adapter goes
            return std::vector<PeerChunk>{{10, Bytes(page.begin(), page.begin() + 20)}};
        return std::vector<PeerChunk>{{10, page}};
    };
    int pages = 0;
    Dispatch::Replace(0x03, 20, [&] {
        ++pages;
        return Verdict::Taken;
    });
    StartJob(1);
    Advance(20);
    ASSERT_TRUE(form->ComPort1.Reading());
    line->Unplug();
    line->openFails = false; // plugged in again at once
    cut = false;
    Advance(345); // its time-out at 355, the next tick at 360, held until the line is quiet
    EXPECT_EQ(ErrCount, 1) << "the lost reply is a time-out of its step";
    EXPECT_EQ(PendingReq, 20);
    Advance(350 + 10);
    EXPECT_EQ(pages, 1) << "the step is repeated on the re-plugged adapter";

    // A port change while a reply comes in: the cycle still ends and clears its state.
    cut = true;
    SeqState = 0;
    Advance(1000);
    SendReadRegisters(0x0F00, 96, form->TeMemo1);
    PendingReq = 20;
    ParamSync = 1;
    Advance(20);
    form->ComPort1.SetPort(QStringLiteral("ttyUSB1"));
    Advance(400);
    EXPECT_EQ(Log().last(), QStringLiteral("   : TIME OUT."));
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(ParamSync, 0);
}
