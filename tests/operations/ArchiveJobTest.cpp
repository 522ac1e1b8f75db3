// The archive jobs (last 15 records, download to a file, record count) against the simulated
// panel on the virtual clock.
#include "ArchiveFixture.h"
#include "FileDialogSeam.h"

#include <algorithm>

using namespace Data;

// Each case starts a fresh panel with `stored` records and runs the last-15 job. Request 1 reads
// the record count and request 2 reads the ring pointers, so `Sent()` is 2 + rows. Head and tail
// name records inclusively within 8192..9691. For example, head 8200 and tail 8192 give the 9
// records 8192..8200. In the wrapped case, head 8200 and tail 8201 give 15 newest records:
// 8192..8200 (9) plus 9686..9691 (6), so the oldest is 9686.
TEST_F(ArchiveTest, Last15ShowsTheNewestRecordsNewestOnTop)
{
    // `firstNo` is the count less the rows shown: a count of 2000 with 15 rows numbers the oldest
    // 1985 and the newest 1999. With a count of 0 and one row, the oldest is still numbered 0.
    struct Case {
        const char* what;
        int stored; // records the panel has stored
        int oldest; // register of the oldest record shown
        int rows;
        int firstNo;    // the number of the oldest record shown
        int count = -1; // the record count the panel answers; -1: its own
    };
    const Case cases[] = {
        {"head 8200, tail 8192", 9, 8192, 9, 0},
        {"head equal to tail", 1, 8192, 1, 0},
        // The pointers of an empty ring name one record, as they do for the download.
        {"empty ring: head equal to tail", 0, 8192, 1, 0},
        {"a first record stored after the count of 0", 1, 8192, 1, 0, 0},
        {"16 records", 16, 8193, 15, 1},
        {"all 1500: head 9691, tail 8192", 1500, 9677, 15, 1485},
        {"wrapped: head 8200, tail 8201", 1509, 9686, 15, 1485},
        {"a count of 1501: numbered from 1486", 1500, 9677, 15, 1486, 1501},
        {"a count of 2000: numbered 1985 to 1999", 1509, 9686, 15, 1985, 2000},
        {"a count of 65535: numbered from 65520", 1509, 9686, 15, 65520, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(c.stored);
        // `n` counts requests from 1, so reply 1 is the count reply. Its data is replaced with the
        // chosen count, high byte first, and every other reply is left as the simulated panel gave
        // it.
        fault = [&c](int n, const Bytes&, std::vector<PeerChunk>& reply) {
            if (n == 1 && c.count >= 0)
                Rewrite(reply, {static_cast<std::uint8_t>(c.count >> 8), static_cast<std::uint8_t>(c.count)});
        };
        // A stale cell in row 15 lets the loop further down check that rows the job does not fill
        // come out empty.
        form->FileGrid->SetCell(2, 15, QStringLiteral("old"));
        Click(form->File_ButtB);
        // While the job runs, its own button reads as the stop command, the other two archive
        // buttons are disabled, and the second memo shows only the reading line.
        EXPECT_EQ(form->File_ButtB->text(), QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА"));
        EXPECT_FALSE(form->File_ButtA->isEnabled());
        EXPECT_FALSE(form->File_ButtC->isEnabled());
        EXPECT_EQ(form->TeMemo2->Lines(), QStringList{reading});
        ASSERT_TRUE(RunJob());

        // Two preparatory requests, then one single-record request per row.
        ASSERT_EQ(Sent(), 2u + static_cast<std::size_t>(c.rows));
        int reg = c.oldest;
        // The walk starts at the bottom row, which holds the oldest record, and climbs to row 1 as
        // `reg` follows the ring with `Next`. The request index 2 + rows - row therefore matches
        // the order the records were read in.
        for (int row = c.rows; row >= 1; --row, reg = Next(reg)) {
            const Bytes& request = line->written[static_cast<std::size_t>(2 + c.rows - row)];
            EXPECT_EQ(FirstRegister(request), reg);
            EXPECT_EQ(CountOf(request), 1);
            QStringList cells;
            for (int col = 1; col < 7; ++col)
                cells << form->FileGrid->Cell(col, row);
            EXPECT_EQ(cells, ArchiveGridCells(RingRecord(reg))) << "row " << row;
            // Column 0 holds the record number, zero-padded to 4 digits from its low 16 bits.
            EXPECT_EQ(form->FileGrid->Cell(0, row), IntToStrZ(static_cast<std::uint16_t>(c.firstNo + c.rows - row), 4));
        }
        // Rows below the last one filled are checked through column 2, which is where the stale
        // "old" cell was put.
        for (int row = c.rows + 1; row <= 15; ++row)
            EXPECT_EQ(form->FileGrid->Cell(2, row), QString()) << "row " << row;
        // At the end, the log holds the reading and OK lines, the buttons are back, the progress
        // bar is hidden and the port is closed.
        EXPECT_EQ(Log(), (QStringList{reading, ok}));
        EXPECT_EQ(form->File_ButtB->text(), QStringLiteral("АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ"));
        EXPECT_TRUE(form->File_ButtA->isEnabled());
        EXPECT_TRUE(form->File_ButtC->isEnabled());
        EXPECT_TRUE(form->TeProgressBar2->isHidden());
        EXPECT_FALSE(form->ComPort1.Connected());
    }
}

// Request 1 reads the pointers. Each later request reads a block of up to 20 records, starting at
// the tail and never crossing 9691. In the wrapped case the tail is 9681, so the first block holds
// 11 records (9681..9691), then 74 blocks of 20, then 9: 11 + 1480 + 9 = 1500.
TEST_F(ArchiveTest, DownloadWritesTheWholeArchiveOldestFirst)
{
    struct Case {
        const char* what;
        int stored;
        std::vector<int> blocks; // records asked for by each block read
    };
    const Case cases[] = {
        {"45 records: 20, 20 and 5", 45, {20, 20, 5}},
        {"head equal to tail", 1, {1}},
        {"empty ring: head equal to tail", 0, {1}},
        {"all 1500 in 75 blocks", 1500, std::vector<int>(75, 20)},
        // Tail 9681: the first block stops at the ring's end, the next starts at 8192.
        {"wrapped with the tail 11 records before the end", 1500 + 1489,
         [] {
             std::vector<int> b{11};
             b.insert(b.end(), 74, 20);
             b.push_back(9);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(c.stored);
        Click(form->File_ButtA);
        EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА"));
        EXPECT_FALSE(form->File_ButtB->isEnabled());
        ASSERT_TRUE(RunJob());

        ASSERT_EQ(Sent(), 1 + c.blocks.size());
        // Reading begins at the tail, the oldest record.
        int reg = simPanel->Archive().Tail();
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            const Bytes& request = line->written[1 + b];
            EXPECT_EQ(FirstRegister(request), reg) << "block " << b;
            EXPECT_EQ(CountOf(request), c.blocks[b]) << "block " << b;
            // The block's last register must stay within the ring's end.
            EXPECT_LE(reg + c.blocks[b] - 1, 9691) << "no block reads past the ring";
            for (int k = 0; k < c.blocks[b]; ++k)
                reg = Next(reg);
        }
        const QStringList lines = FileLines(chosenPath);
        // Head equal to tail names one record even in an empty ring. A panel that has stored more
        // than 1500 records still holds only the 1500 the ring has room for.
        const int records = std::clamp(c.stored, 1, 1500); // head equal to tail names one record
        // The file holds four header lines and then one line per record, numbered from 1, oldest
        // first.
        ASSERT_EQ(lines.size(), 4 + records);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("АРХИВ ПРИБОРА <КРИНТ-ЗУЛ>; ДАТА СНЯТИЯ ДАННЫХ -> ")));
        reg = simPanel->Archive().Tail();
        for (int i = 0; i < records; ++i, reg = Next(reg))
            ASSERT_EQ(lines[4 + i], ArchiveFileLine(static_cast<std::uint16_t>(i + 1), RingRecord(reg)))
                << "line " << i;
        EXPECT_EQ(Log(), (QStringList{reading, ok}));
        EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
        EXPECT_TRUE(form->File_ButtB->isEnabled());
        EXPECT_TRUE(form->File_ButtC->isEnabled());
        EXPECT_TRUE(form->TeProgressBar2->isHidden());
        // After the job the archive file is closed and `ArchiveFile` is cleared.
        EXPECT_FALSE(ArchiveFile);
    }
    // `proposedName` is the name the save dialog offered.
    EXPECT_TRUE(proposedName.startsWith(QStringLiteral("file_")));
    EXPECT_FALSE(proposedName.contains(QLatin1Char('/')));
}

TEST_F(ArchiveTest, ABlockThatIsNotTakenIsAnErrorAndAskedForAgain)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<PeerChunk>&)> spoil;
    };
    const Case cases[] = {
        {"no reply", [](std::vector<PeerChunk>& r) { r.clear(); }},
        {"bad CRC", [](std::vector<PeerChunk>& r) { r.back().bytes.back() ^= 0xFF; }},
        {"byte count 0", [](std::vector<PeerChunk>& r) { Rewrite(r, {}); }},
        {"19 records for 20", [](std::vector<PeerChunk>& r) { Rewrite(r, Bytes(12 * 19, 0x11)); }},
        {"239 bytes", [](std::vector<PeerChunk>& r) { Rewrite(r, Bytes(239, 0x11)); }},
        {"an exception",
         [](std::vector<PeerChunk>& r) {
             r = {{r.front().delayMs, WithCrc({0xF7, 0x83, 0x04})}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(45);
        fault = [&c](int n, const Bytes&, std::vector<PeerChunk>& reply) {
            if (n == 3)
                c.spoil(reply);
        };
        Click(form->File_ButtA);
        // The virtual clock runs for at most 5000 ms until the retry has gone out.
        ASSERT_TRUE(clock.AdvanceUntil([this] { return requests == 4; }, 5000));
        EXPECT_EQ(Status(2), QStringLiteral("ЧТЕНИЕ АРХИВА : ОШИБКИ -> 01"));
        EXPECT_EQ(FirstRegister(line->written[3]), FirstRegister(line->written[2]));
        ASSERT_TRUE(RunJob());
        fault = nullptr;
        EXPECT_EQ(Sent(), 5u);
        EXPECT_EQ(FileLines(chosenPath).size(), 4 + 45);
        EXPECT_EQ(Log(), (QStringList{reading, ok}));
        EXPECT_EQ(Status(2), deviceText);
    }
}

// The first block, from request 2, is taken and written. Requests 3 to 23 are 21 tries at the
// second block, and the 21st failure ends the job with the no-answer line. The 20 lines already
// written stay in the closed file.
TEST_F(ArchiveTest, DownloadGivesUpAtThe21stErrorKeepingTheLinesWritten)
{
    StartPanel(45);
    fault = [](int n, const Bytes&, std::vector<PeerChunk>& reply) {
        if (n >= 3)
            Rewrite(reply, {}); // byte count 0: no record in it
    };
    Click(form->File_ButtA);
    ASSERT_TRUE(RunJob());
    EXPECT_EQ(Sent(), 2u + 21u);
    EXPECT_EQ(Log(), (QStringList{reading, noAnswer}));
    EXPECT_EQ(FileLines(chosenPath).size(), 4 + 20);
    EXPECT_FALSE(ArchiveFile);
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
    EXPECT_TRUE(form->File_ButtB->isEnabled());
}

// The pointer reply carries the head and then the tail, each high byte first: 0x25DC is 9692, one
// past the ring. The reply spoiled is the last request sent, so no record is asked for. Both
// buttons end idle with the error line in the log.
TEST_F(ArchiveTest, AnArchiveThePanelCannotHoldEndsTheJobWithALine)
{
    struct Case {
        const char* what;
        QPushButton* TForm1::*button;
        int reply; // the reply spoiled
        Bytes data;
        QString line;
    };
    const Case cases[] = {
        {"last 15: head past the ring",
         &TForm1::File_ButtB,
         2,
         {0x25, 0xDC, 0x20, 0x00},
         QStringLiteral("   : ОШИБКА -> указатели архива вне ячеек 8192..9691: 9692, 8192.")},
        {"last 15: tail before the ring",
         &TForm1::File_ButtB,
         2,
         {0x20, 0x00, 0x00, 0x00},
         QStringLiteral("   : ОШИБКА -> указатели архива вне ячеек 8192..9691: 8192, 0.")},
        {"download: head 65535",
         &TForm1::File_ButtA,
         1,
         {0xFF, 0xFF, 0x20, 0x00},
         QStringLiteral("   : ОШИБКА -> указатели архива вне ячеек 8192..9691: 65535, 8192.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(30);
        fault = [&c](int n, const Bytes&, std::vector<PeerChunk>& reply) {
            if (n == c.reply)
                Rewrite(reply, c.data);
        };
        // `button` is a pointer to member, so one table drives both the last-15 and the download
        // buttons.
        Click(form.get()->*c.button);
        ASSERT_TRUE(RunJob());
        EXPECT_EQ(Sent(), static_cast<std::size_t>(c.reply)) << "no record read";
        EXPECT_EQ(Log(), (QStringList{reading, c.line}));
        EXPECT_TRUE(form->File_ButtA->isEnabled());
        EXPECT_TRUE(form->File_ButtB->isEnabled());
        EXPECT_TRUE(form->File_ButtC->isEnabled());
        EXPECT_FALSE(ArchiveFile);
    }
}

TEST_F(ArchiveTest, StopKeepsWhatWasReadAndAParkedStopNeverRestarts)
{
    // Both jobs are tried. File_ButtA is the download and File_ButtB is last-15.
    for (QPushButton* TForm1::*button : {&TForm1::File_ButtA, &TForm1::File_ButtB}) {
        StartPanel(45);
        QPushButton* own = form.get()->*button;
        // A stop between two records: the job ends at once, with what it has.
        Click(own);
        // After request 3 has its reply and `Timer_Rx` is off, no request is outstanding, so the
        // stop lands between two records.
        ASSERT_TRUE(clock.AdvanceUntil([this] { return requests == 3 && !form->Timer_Rx.Enabled(); }, 5000));
        Click(own);
        EXPECT_EQ(SeqState, 0);
        EXPECT_EQ(Log(), QStringList{stopped});
        EXPECT_FALSE(form->ComPort1.Connected());
        // The 2000 ms that follow must send nothing more.
        clock.Advance(2000);
        EXPECT_EQ(Sent(), 3u);

        // A stop parked while the last reply is awaited finds the job over: nothing starts again.
        StartPanel(3);
        Click(own);
        // With 3 records, the download's last request is its one block (pointers, then 1 block).
        // The last-15 job's last request is its 5th: count, pointers and 3 records.
        const std::size_t last = own == form->File_ButtA ? 2u : 5u;
        ASSERT_TRUE(clock.AdvanceUntil([&] { return Sent() == last; }, 5000));
        // With `Timer_Rx` running, the last reply is still awaited, so this click is the parked
        // stop.
        ASSERT_TRUE(form->Timer_Rx.Enabled());
        Click(own);
        ASSERT_TRUE(RunJob());
        clock.Advance(2000);
        EXPECT_EQ(SeqState, 0);
        EXPECT_EQ(Sent(), last);
        EXPECT_EQ(Log(), (QStringList{reading, ok}));
        EXPECT_NE(own->text(), QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА"));
    }
    // The file is the one from the download's second run, whose single block held 3 records.
    EXPECT_EQ(FileLines(chosenPath).size(), 4 + 3);
}

TEST_F(ArchiveTest, DownloadStoppedPartWayKeepsTheLinesWritten)
{
    StartPanel(45);
    Click(form->File_ButtA);
    // Requests 1 to 3 were the pointers and two blocks of 20, both taken, so 40 lines are already
    // in the file when the stop comes.
    ASSERT_TRUE(clock.AdvanceUntil([this] { return requests == 3 && !form->Timer_Rx.Enabled(); }, 5000));
    Click(form->File_ButtA);
    EXPECT_EQ(FileLines(chosenPath).size(), 4 + 40);
    EXPECT_FALSE(ArchiveFile);
}

TEST_F(ArchiveTest, AFileThatFailsIsSaidAndTheJobEnds)
{
    // Not created: no job.
    chosenPath = dir.filePath(QStringLiteral("missing/archive.txt"));
    Click(form->File_ButtA);
    EXPECT_EQ(SeqState, 0);
    // The prefix "   : ERROR - " is 13 characters long, so a longer line carries a non-empty
    // system reason.
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("   : ERROR - "))) << Log()[0].toStdString();
    EXPECT_GT(Log()[0].size(), 13);
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));

    // Not written (the device is full): the job ends like a stop, with the system's reason.
    StartPanel(45);
    // The file opens on /dev/full but writes fail there.
    chosenPath = QStringLiteral("/dev/full");
    Click(form->File_ButtA);
    ASSERT_TRUE(RunJob());
    // Only the pointer read goes out before the failed write ends the job, and the log holds just
    // the error line.
    EXPECT_EQ(Sent(), 1u);
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("   : ERROR - "))) << Log()[0].toStdString();
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
    EXPECT_TRUE(form->File_ButtB->isEnabled());
    EXPECT_TRUE(form->TeProgressBar2->isHidden());
    EXPECT_FALSE(ArchiveFile);
}

TEST_F(ArchiveTest, DownloadCancelledChangesNothing)
{
    // An empty answer from the save dialog stands for a cancel.
    chosenPath.clear();
    Click(form->File_ButtA);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
    EXPECT_TRUE(form->File_ButtB->isEnabled());
}

TEST_F(ArchiveTest, DownloadDialogAddsTxtWhateverTheConfigurationSaveLeft)
{
    form->SaveDialog.DefaultSuffix = QStringLiteral("bin"); // as a configuration save leaves it
    QString suffix;
    // The hook records the default suffix the download's dialog was set up with and answers as a
    // cancel.
    FileDialogSeam::AnswerHook = [&suffix](const FileDialog& d) {
        suffix = d.DefaultSuffix;
        return QString();
    };
    Click(form->File_ButtA);
    EXPECT_EQ(suffix, QStringLiteral("txt"));
}

// The count read asks for one register at address 6. The job adds four log lines, the third of
// which carries the count the simulated panel was started with.
TEST_F(ArchiveTest, RecordCount)
{
    StartPanel(1234);
    Click(form->File_ButtC);
    ASSERT_TRUE(clock.AdvanceUntil([this] { return !form->Timer_Rx.Enabled(); }, 5000));
    EXPECT_EQ(LastSent(), WithCrc({0xF7, 0x03, 0x00, 0x06, 0x00, 0x01}));
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[2], QStringLiteral("   : ЗАПИСЕЙ - 1234"));
    EXPECT_EQ(log[3], ok);
}

TEST_F(ArchiveTest, GridHasTheFormsColumnWidths)
{
    const int widths[] = {48, 68, 138, 24, 138, 71, 76};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(form->FileGrid->ColWidth(col), widths[col]) << col;
}
