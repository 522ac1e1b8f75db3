#pragma once
// The main window on a virtual clock with the simulated panel behind the in-process line: its
// archive ring filled, new events on their way, and a test's spoiling of the panel's replies.
#include "ArchiveRecord.h"
#include "EngineFixture.h"
#include "FileDialogSeam.h"
#include "PanelSimPeer.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <memory>

class ArchiveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        panel.answer = [this](const Bytes& request) {
            ++requests;
            std::vector<PeerChunk> reply = peer->OnFrame(request, line->Baud());
            if (fault)
                fault(requests, request, reply);
            return reply;
        };
        StartPanel(0);
        FileDialogSeam::AnswerHook = [this](const FileDialog& d) {
            proposedName = d.FileName;
            return chosenPath;
        };
        chosenPath = dir.filePath(QStringLiteral("archive.txt"));
    }
    void TearDown() override
    {
        FileDialogSeam::AnswerHook = nullptr;
        EngineTest::TearDown();
    }

    // A fresh panel whose archive has had `records` stored (more than 1500 wrap the ring), with
    // config in its configuration memory (none: blank).
    void StartPanel(int records, double eventsPerSecond = 0, sim::Bytes config = {})
    {
        sim::SimOptions options;
        options.archiveRecords = records;
        options.eventRate = eventsPerSecond;
        options.config = std::move(config);
        simPanel = std::make_unique<sim::PanelSim>(std::move(options));
        peer = std::make_unique<PanelSimPeer>(*simPanel, clock);
        line->written.clear();
        requests = 0;
    }
    void Click(QPushButton* button) { button->click(); }
    // Runs until the job has ended (or ten minutes have passed).
    bool RunJob()
    {
        return clock.AdvanceUntil([] { return Data::SeqState == 0; }, 600'000, 5);
    }

    // The lines of the archive text file at path, without their CR LF; a file that does not end
    // with one says so.
    static QStringList FileLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QStringDecoder("windows-1251")(file.readAll());
        if (!text.endsWith(QStringLiteral("\r\n")))
            return {QStringLiteral("<no CR LF at the end>")};
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    // The simulator's record at reg, as the program reads it.
    ArchiveRecord RingRecord(int reg) const
    {
        return ArchiveRecord::From(simPanel->Archive().At(static_cast<std::uint16_t>(reg)).data());
    }
    static bool InMonitorState() { return Data::SeqState >= 16 && Data::SeqState <= 19; }
    static int Next(int reg) { return reg == 9691 ? 8192 : reg + 1; }
    static int FirstRegister(const Bytes& f) { return f[2] << 8 | f[3]; }
    static int CountOf(const Bytes& f) { return f[4] << 8 | f[5]; }
    // Replaces the reply's data (the bytes after the byte count) and sets its byte count.
    static void Rewrite(std::vector<PeerChunk>& reply, const Bytes& data)
    {
        Bytes bytes{reply.front().bytes[0], reply.front().bytes[1], static_cast<std::uint8_t>(data.size())};
        bytes.insert(bytes.end(), data.begin(), data.end());
        reply = {{reply.front().delayMs, WithCrc(bytes)}};
    }

    std::unique_ptr<sim::PanelSim> simPanel;
    std::unique_ptr<PanelSimPeer> peer;
    int requests = 0;
    // Spoils reply n (counted from 1) to request.
    std::function<void(int n, const Bytes& request, std::vector<PeerChunk>& reply)> fault;
    QTemporaryDir dir;
    QString chosenPath;
    QString proposedName;

    const QString reading = QStringLiteral("   : чтение архива событий...");
    const QString ok = QStringLiteral("   : ОК.");
    const QString stopped = QStringLiteral("   : ОК. ЗАКАЧКА АРХИВА ОСТАНОВЛЕНА.");
    const QString noAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");
    const QString deviceText = QStringLiteral("DEVICE : А = 247; Baud = 57600");
};
