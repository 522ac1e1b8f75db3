#pragma once
// The main window with the configuration commands, on a virtual clock, talking to the simulated
// panel through the in-process line; a test may spoil the panel's replies.
#include "EngineFixture.h"
#include "FileDialogSeam.h"
#include "ImageFixture.h"
#include "PanelSimPeer.h"
#include "Transfer.h"

#include <QAction>
#include <QGroupBox>

#include <memory>

// A configuration with zones, a node without zones, user numbers, groups and rules.
// The configuration image as the bytes a file or the panel holds.
inline QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(Data::ConfigImage.data()), Data::ConfigImageSize);
}

inline void SampleConfiguration()
{
    for (int type : {1, 12, 7, 14})
        ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone);
    Data::Nodes[0].Zones[2].CondNum = 1300;
    Data::Nodes[0].Zones[3].Group = 2;
    for (int g = 0; g < 10; ++g)
        Data::GroupNames[g] = QStringLiteral("Группа %1").arg(g);
    Rule(0, 2, 16, 3);
    Rule(1, 3, 17, 12);
}

class TransferTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        panel.answer = [this](const Bytes& request) {
            ++requests;
            std::vector<PeerChunk> reply = peer->OnFrame(request, line->Baud());
            if (fault)
                fault(requests, reply);
            return reply;
        };
        StartPanel({});
    }
    void TearDown() override
    {
        FileDialogSeam::AnswerHook = nullptr;
        EngineTest::TearDown();
    }

    void StartPanel(sim::Bytes memory)
    {
        sim::SimOptions options;
        options.config = std::move(memory);
        simPanel = std::make_unique<sim::PanelSim>(std::move(options));
        peer = std::make_unique<PanelSimPeer>(*simPanel, clock);
    }
    // A fresh panel with memory, whose reply n (counted from 1) spoil changes.
    void StartPanelSpoiling(sim::Bytes memory, int n, void (*spoil)(std::vector<PeerChunk>&))
    {
        StartPanel(std::move(memory));
        line->written.clear();
        requests = 0;
        fault = [n, spoil](int at, std::vector<PeerChunk>& reply) {
            if (at == n)
                spoil(reply);
        };
    }
    // The image of the sample configuration, and the model that reading it gives.
    sim::Bytes SampleImage()
    {
        SampleConfiguration();
        EXPECT_EQ(BuildConfigImage(), BuildResult::Built);
        EXPECT_EQ(ParseConfigImage(Data::ConfigImage).verdict, ParseResult::Verdict::Taken);
        sampleModel = ModelText();
        return {Data::ConfigImage.begin(), Data::ConfigImage.end()};
    }
    static void ClearModel()
    {
        Data::NodeCount = 0;
        Data::AutoCount = 0;
        Data::CurNode = 0;
    }
    // Another configuration in the model, which a read must replace.
    static void OtherModel()
    {
        ClearModel();
        ASSERT_EQ(AddNode(4), OpDone);
    }
    void Click(const char* button) { form->findChild<QAction*>(QString::fromLatin1(button))->trigger(); }
    // Runs until the job has ended (or a minute has passed).
    bool RunJob()
    {
        return clock.AdvanceUntil([] { return Data::SeqState == 0; }, 60000, 5);
    }

    std::unique_ptr<sim::PanelSim> simPanel;
    std::unique_ptr<PanelSimPeer> peer;
    int requests = 0;
    // Spoils reply n (counted from 1) of the panel.
    std::function<void(int n, std::vector<PeerChunk>& reply)> fault;
    QStringList sampleModel;

    const QString readLine = QStringLiteral("   : чтение конфигурации пульта...");
    const QString writeLine = QStringLiteral("   : запись конфигурации пульта...");
    const QString ok = QStringLiteral("   : ОК.");
    const QString noAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");
    const QString deviceText = QStringLiteral("DEVICE : А = 247; Baud = 57600");
};
