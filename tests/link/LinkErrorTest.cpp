#include "EngineFixture.h"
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
        {250, 5, "UPGRADE PROCESS : ОШИБКИ -> ",
         {"   : firmware upgrade...", "   : ERROR: Нет ответа от пульта.", "   : ? -> Перезапустить пульт в режиме загрузчика;",
          "   :   -> Проверить настройки COM порта;"},
         1000},
    };
    for (const Case& c : cases) {
        StartJob(c.state);
        form->TeMemo2->show();
        form->TeProgressBar1->show();
        QStringList counts;
        for (int i = 0; i < c.limit + 1 && SeqState != 0; ++i) {
            Advance(5 + c.timeoutMs); // the tick, then the reply time-out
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
    Dispatch::Register(0x03, 20, [] {
        ErrCount = 0;
        StepIndex = static_cast<std::uint8_t>(StepIndex + 3);
    });
    StartJob(1);
    Advance(10 * 355); // a tick and a time-out each
    EXPECT_EQ(ErrCount, 10);
    answer = true;
    Advance(25);
    EXPECT_EQ(ErrCount, 0);
    Advance(10 * 355);
    EXPECT_EQ(ErrCount, 10);
    EXPECT_EQ(SeqState, 1);
}

TEST_F(LinkErrorTest, ExceptionRepliesInACountedJobAreErrorsToo)
{
    panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{10, WithCrc({0xF7, 0x83, 0x02})}}; };
    StartJob(1);
    Advance(11 * 170); // the short reply ends by the read gap
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log().first(), QStringLiteral("   : чтение конфигурации пульта..."));
    EXPECT_EQ(Sent(), 11u);
}

TEST_F(LinkErrorTest, RejectedRepliesInACountedJobAreErrorsToo)
{
    panel.answer = [](const Bytes& f) {
        Bytes r{f[0], 0x03, 192};
        r.resize(195);
        return std::vector<PeerChunk>{{10, WithCrc(r)}};
    };
    Dispatch::Register(0x03, 20, [] { PendingReq = 255; });
    StartJob(1);
    Advance(11 * 25);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Sent(), 11u);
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
    Advance(21 * 400);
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

TEST_F(LinkErrorTest, EchoOfAnAddressWrite)
{
    panel.AlwaysReply(WithCrc({0xF7, 0x06, 0x00, 0x01, 0x00, 0x0C}));
    SendWriteRegister(1, 12, form->TeMemo1);
    PendingReq = 1;
    Advance(100);
    EXPECT_EQ(DevAddr, 12);
    EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - 012"));
    EXPECT_EQ(Status(2), QStringLiteral("DEVICE : А = 012; Baud = 57600"));
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
}

TEST_F(LinkErrorTest, EchoOfASpeedWrite)
{
    struct Case {
        std::uint8_t value;
        bool yes;
        std::uint8_t index;
        int portBaud;
    };
    const Case cases[] = {{4, true, 3, 9600}, {8, true, 7, 57600}, {0, true, 3, 9600}, {9, true, 3, 9600}, {2, false, 1, 9600}};
    for (const Case& c : cases) {
        answerYes = c.yes;
        panel.AlwaysReply(WithCrc({0xF7, 0x06, 0x00, 0x02, 0x00, c.value}));
        SendWriteRegister(2, c.value, form->TeMemo1);
        PendingReq = 2;
        Advance(100);
        EXPECT_EQ(BaudIndex, c.index) << int(c.value);
        EXPECT_TRUE(Status(2).endsWith(QStringLiteral("; Baud = ") + QString::number(BaudRates[c.index])));
        EXPECT_EQ(form->ComPort1.BaudRate(), c.portBaud) << int(c.value);
        EXPECT_EQ(questions.last(), QStringLiteral("Сменить скорость обмена COM-порта ПК?"));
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
