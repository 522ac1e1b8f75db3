// A command made half-way through a long job costs that job one pause, not its pace: after the
// command the job goes on at its own interval, and ends with exactly what it ends with alone. A
// device search started half-way takes over only from the jobs it may cut short.
#include "ArchiveFixture.h"
#include "ConfigImage.h"
#include "Jobs.h"
#include "NetNodes.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace Data;

namespace {

constexpr int PanelBytes = 13056; // the configuration's part that travels to and from the panel

QByteArray FirstBytes(const std::uint8_t* bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes), PanelBytes);
}

// The window's model: four nodes, or none.
void Model(bool nodes)
{
    NodeCount = 0;
    AutoCount = 0;
    for (int type : {1, 12, 7, 14}) {
        if (nodes) {
            ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone);
        }
    }
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
}

} // namespace

class JobPaceTest : public ArchiveTest {
protected:
    using Act = std::function<void()>;
    using Product = std::function<QStringList()>;

    void SetUp() override
    {
        ArchiveTest::SetUp();
        Model(true);
        panelConfig.assign(ConfigImage.begin(), ConfigImage.end());
    }

    // How long the job that `start` begins takes against a fresh panel, with `command` made once
    // `half` requests have gone out (none: the job alone).
    std::int64_t JobTime(const Act& start, int half, const Act& command)
    {
        StartPanel(1500, 0, panelConfig);
        clock.Advance(1000); // the line quiet after the job before
        const std::int64_t begin = clock.NowMs();
        start();
        if (command) {
            EXPECT_TRUE(clock.RunUntil([&] { return requests >= half; }, 60'000));
            command();
        }
        EXPECT_TRUE(clock.RunUntil([] { return SeqState == 0; }, 600'000));
        return clock.NowMs() - begin;
    }
    // The frames written with this function code and first register.
    std::size_t Frames(std::uint8_t function, int first) const
    {
        return static_cast<std::size_t>(std::count_if(line->written.begin(), line->written.end(), [&](const Bytes& f) {
            return f[1] == function && FirstRegister(f) == first;
        }));
    }
    // The last 15 records as the grid shows them: number and cells, newest on top.
    QStringList Grid() const
    {
        QStringList cells;
        for (int row = 1; row <= 15; ++row)
            for (int col = 0; col < 7; ++col)
                cells << form->FileGrid->Cell(col, row);
        return cells;
    }
    QStringList NewestInTheRing() const
    {
        QStringList cells;
        for (int row = 1; row <= 15; ++row) {
            const int reg = simPanel->Archive().Head() + 1 - row; // the ring is full and unwrapped
            cells << IntToStrZ(static_cast<std::uint16_t>(1500 - row), 4) << ArchiveGridCells(RingRecord(reg));
        }
        return cells;
    }
    QStringList FileRecords() const { return FileLines(chosenPath).mid(4); }
    QStringList RingRecords() const
    {
        QStringList lines;
        for (int i = 0, reg = simPanel->Archive().Tail(); i < 1500; ++i, reg = Next(reg))
            lines << ArchiveFileLine(static_cast<std::uint16_t>(i + 1), RingRecord(reg));
        return lines;
    }

    // A job: its start, what it ended with, and what the panel holds or was sent.
    struct Job {
        Act start;
        Product made;
        Product expected;
    };
    const Job configRead{[this] {
                             Model(false);
                             form->Load_ButtAClick();
                         },
                         [] { return QStringList{FirstBytes(ConfigImage.data()).toHex()}; },
                         [this] { return QStringList{FirstBytes(panelConfig.data()).toHex()}; }};
    const Job configWrite{[this] {
                              Model(true);
                              form->Save_ButtAClick();
                          },
                          [this] {
                              return QStringList{FirstBytes(simPanel->ConfigMemory().data()).toHex(),
                                                 QString::number(simPanel->ConfigCommits())};
                          },
                          [] {
                              return QStringList{FirstBytes(ConfigImage.data()).toHex(), QStringLiteral("1")};
                          }};
    const Job last15{[this] { Click(form->File_ButtB); }, [this] { return Grid(); },
                     [this] { return NewestInTheRing(); }};
    const Job download{[this] { Click(form->File_ButtA); }, [this] { return FileRecords(); },
                       [this] { return RingRecords(); }};

    sim::Bytes panelConfig;
};

TEST_F(JobPaceTest, ACommandHalfWayCostsOnePause)
{
    const Act showParams = [this] { form->TePageControl1->setCurrentWidget(form->TeTabSheet3); };
    const Act queryParams = [this] { form->QueryA_Butt->click(); };
    struct Case {
        const char* what;
        const Job& job;
        int half; // requests of the job before the command
        Act command;
        std::uint8_t function; // the command's request
        int first;
        bool sent;
    };
    const Case cases[] = {
        {"configuration read, a contrast write", configRead, 34,
         [this] {
             form->TeScrollBar1->setSliderDown(true);
             form->TeScrollBar1->setSliderPosition(50);
             form->TeScrollBar1->setSliderDown(false);
         },
         0x06, 17, true},
        {"configuration read, ПРОГ.-1 shown", configRead, 34, showParams, 0x03, 0, true},
        {"configuration read, the page's query button", configRead, 34, queryParams, 0x03, 0, false},
        {"configuration write, ПРОГ.-1 shown", configWrite, 34, showParams, 0x03, 0, true},
        {"configuration write, the page's query button", configWrite, 34, queryParams, 0x03, 0, false},
        {"last 15, ПРОГ.-1 shown", last15, 8, showParams, 0x03, 0, true},
        {"last 15, the page's query button", last15, 8, queryParams, 0x03, 0, false},
        {"archive download, a clock trim write", download, 38,
         [this] { form->TeScrollBar3->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 0x06, 18, true},
        {"archive download, an output-logic click", download, 38, [this] { form->LogicRadios[2]->click(); }, 0x06, 13,
         true},
        {"archive download, ПРОГ.-1 shown", download, 38, showParams, 0x03, 0, true},
        {"archive download, the page's query button", download, 38, queryParams, 0x03, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t alone = JobTime(c.job.start, 0, nullptr);
        EXPECT_EQ(c.job.made(), c.job.expected());
        form->TeSComboBox4->setCurrentIndex(-1);
        form->TeSComboBox4->setEditText(QStringLiteral("2012")); // as the form shows it before a read
        const std::int64_t withCommand = JobTime(c.job.start, c.half, c.command);
        EXPECT_EQ(c.job.made(), c.job.expected()) << "the job ends as it does alone";
        EXPECT_EQ(Frames(c.function, c.first), c.sent ? 1u : 0u);
        if (c.sent) { // the command's own exchange and the pause after it
            EXPECT_GE(withCommand - alone, 500);
            EXPECT_LE(withCommand - alone, 700);
        } else {
            EXPECT_EQ(withCommand, alone);
        }
        // A parameter block read between two steps fills the page with the panel's clock.
        const bool blockRead = c.sent && c.function == 0x03;
        EXPECT_EQ(form->TeSComboBox4->currentText(), blockRead ? QStringLiteral("2025") : QStringLiteral("2012"));
        form->TePageControl1->setCurrentIndex(0);
    }
}

TEST_F(JobPaceTest, ASearchTakesOverOnlyFromTheMonitorAndTheLast15)
{
    struct Case {
        const char* what;
        Act start;
        int half;                               // requests of the job before Search, Start
        const Job* ends;                        // the job that runs on to its end; none: the search takes over
        QPushButton* TForm1::*button = nullptr; // taken over: the job's button, back to idle
        QString idle{};
    };
    const Case cases[] = {
        {"configuration read", configRead.start, 34, &configRead},
        {"configuration write", configWrite.start, 34, &configWrite},
        {"configuration write, its closing command", configWrite.start, 69, &configWrite},
        {"archive download", download.start, 38, &download},
        {"last 15", last15.start, 8, nullptr, &TForm1::File_ButtB, QStringLiteral("АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ")},
        {"monitor", [this] { form->TeButton2->click(); }, 3, nullptr, &TForm1::TeButton2,
         QStringLiteral("ЗАПУСК МОНИТОРА")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(1500, 0, panelConfig);
        clock.Advance(1000);
        c.start();
        ASSERT_TRUE(clock.RunUntil([&] { return requests >= c.half; }, 60'000));
        const std::uint8_t job = SeqState;
        form->CustomItem5Click();
        if (c.ends) {
            EXPECT_EQ(SeqState, job);
            EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
            ASSERT_TRUE(clock.RunUntil([] { return SeqState == 0; }, 600'000));
            EXPECT_EQ(c.ends->made(), c.ends->expected()) << "the job ends as it does alone";
            EXPECT_TRUE(std::all_of(line->written.begin(), line->written.end(), [](const Bytes& f) {
                return f[0] == 247;
            })) << "no poll";
        } else {
            EXPECT_EQ(SeqState, State::Search);
            EXPECT_EQ((form.get()->*c.button)->text(), c.idle);
            form->CustomItem5Click(); // stopped
        }
        clock.Advance(1000);
    }
}
