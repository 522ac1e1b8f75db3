// Saving the configuration to a file and loading it back.
#include "FileDialogSeam.h"
#include "TransferFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Data;

class FileTest : public TransferTest {
protected:
    // The base fixture's setup runs first, then the temporary directory must exist, since every
    // path below lies in it. Every file dialog then goes through the hook on FileDialogSeam.
    void SetUp() override
    {
        TransferTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The hook records the address of each dialog it receives, in order, and returns whatever
        // `answer` holds at that moment. A test therefore sets `answer` before each click, and the
        // fixture's empty default plays a cancel.
        FileDialogSeam::AnswerHook = [this](const FileDialog& d) {
            shown.push_back(&d);
            return answer;
        };
    }
    // Joins name onto the temporary directory. The file need not exist, and a name with a folder
    // part gives a path under a folder that may not exist either.
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // read alike here.
    static QByteArray Contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT inside a void helper returns only from the helper. If the open or the full-length
    // write fails, the test is marked failed and the caller still goes on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The image's bytes with their stored CRC (bytes 12900 and 12901, low byte first) made right,
    // as in a file this program saved.
    static QByteArray WithGoodCrc(QByteArray bytes)
    {
        // The CRC covers bytes 0 to 12899, everything before the stored value, and is stored low
        // byte first: a CRC of 0x1234 puts 0x34 at 12900 and 0x12 at 12901.
        const std::uint16_t crc = Crc16(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 12900);
        bytes[12900] = static_cast<char>(crc & 0xFF);
        bytes[12901] = static_cast<char>(crc >> 8);
        return bytes;
    }

    // QTemporaryDir removes the directory and its files when the fixture is destroyed, so no test
    // sees another's files.
    QTemporaryDir dir;
    QString answer; // the path the dialog gives, empty for a cancel
    // One entry per dialog shown since SetUp; the tests count it to tell whether a click opened a
    // dialog at all.
    std::vector<const FileDialog*> shown;
};

TEST_F(FileTest, SavedFileLoadsBackTheConfiguration)
{
    SampleImage();
    // The log is taken before saving, so the later checks prove that neither the save nor the load
    // added a line.
    const QStringList log = Log();
    answer = Path("plant.bin");
    Click("Save_ButtB");
    ASSERT_EQ(shown.size(), 1u);
    const FileDialog& save = *shown[0];
    EXPECT_EQ(save.GetKind(), FileDialog::Kind::Save);
    EXPECT_EQ(save.Filter, QStringLiteral("bin файлы|*.bin"));
    EXPECT_EQ(save.FilterIndex, 1);
    EXPECT_EQ(save.InitialDir, QCoreApplication::applicationDirPath());
    // The file on disk equals the window's image byte for byte: saving writes the image as it
    // stands.
    const QByteArray saved = Contents(Path("plant.bin"));
    EXPECT_EQ(saved, ImageBytes());
    EXPECT_EQ(Log(), log);

    // Another model goes in before loading, so ModelText can equal sampleModel afterwards only if
    // the load brought it back.
    OtherModel();
    answer = Path("plant.bin");
    Click("Load_ButtB");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetKind(), FileDialog::Kind::Open);
    // Unlike the save dialog, which the next test shows carrying DefaultSuffix "bin", the open
    // dialog leaves it empty.
    EXPECT_EQ(shown[1]->DefaultSuffix, QString()) << "the open dialog is the firmware commands' too";
    EXPECT_EQ(shown[1]->FileName, Path("plant.bin"));
    EXPECT_EQ(ModelText(), sampleModel);
    EXPECT_EQ(ImageBytes(), saved);
    EXPECT_EQ(Log(), log);
}

TEST_F(FileTest, SavesUnderTheNameTheDialogGives)
{
    // The dialog adds ".bin" to a name without an extension before it asks about replacing a
    // file; what it gives is written as it stands, also with an extension of its own.
    SampleConfiguration();
    // Each name ends differently: an exact .bin, a trailing dot, .bin after another dotted part,
    // an upper-case .BIN before .bin, and an extension of its own. All five must be written
    // exactly as given.
    const char* names[] = {"plant.bin", "plant.", "a.bin5.bin", "a.BIN.bin", "cfg.old"};
    for (const char* name : names) {
        answer = Path(name);
        Click("Save_ButtB");
        // Every save dialog carries the suffix "bin"; adding it to a bare name is left to the
        // dialog, and the answer is used as it comes.
        EXPECT_EQ(shown.back()->DefaultSuffix, QStringLiteral("bin"));
        EXPECT_EQ(Contents(Path(name)).size(), ConfigImageSize) << name;
    }
    // Five distinct files prove no name was turned into another. If "plant." had become
    // "plant.bin", it would have overwritten the first file and the count would be 4.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(FileTest, CancelledDialogsDoNothing)
{
    SampleConfiguration();
    const QStringList model = ModelText();
    const QStringList log = Log();
    // answer still holds the fixture's empty value, so both dialogs are answered with a cancel.
    Click("Save_ButtB");
    Click("Load_ButtB");
    // Both dialogs still appear, so the unchanged model and log come from the cancels, not from
    // clicks that did nothing.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(ModelText(), model);
    EXPECT_EQ(Log(), log);
}

TEST_F(FileTest, FilesThatCannotBeTakenLeaveModelAndImage)
{
    SampleImage();
    const QByteArray good = ImageBytes();
    QByteArray tooMany = good;
    // Byte 9698 holds the node count, as the refusals in ImageTest show. Here 33 is one more than
    // the 32 the expected error line allows.
    tooMany[9698] = 33;
    // 45951 bytes is one short of the 45952 the error lines expect; long.bin below is one byte
    // over.
    Write(Path("short.bin"), good.left(45951));
    Write(Path("long.bin"), good + 'x');
    Write(Path("empty.bin"), {});
    Write(Path("nodes.bin"), tooMany);
    Write(Path("blank.bin"), QByteArray(45952, char(0xFF)));
    // A different model and its built image replace the sample, so a refused load must leave
    // exactly these, not the files' contents.
    OtherModel();
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const QByteArray image = ImageBytes();
    const QStringList model = ModelText();

    // Each file is paired with the single log line its load must leave. missing.bin is never
    // written, so its open fails with the system's own message.
    const struct {
        const char* file;
        QString line;
    } cases[] = {
        {"short.bin", QStringLiteral("   : ОШИБКА -> размер файла 45951 байт, а не 45952: файл не загружен.")},
        {"long.bin", QStringLiteral("   : ОШИБКА -> размер файла 45953 байт, а не 45952: файл не загружен.")},
        {"empty.bin", QStringLiteral("   : ОШИБКА -> размер файла 0 байт, а не 45952: файл не загружен.")},
        {"nodes.bin", QStringLiteral("   : ОШИБКА -> приборов в конфигурации 33, больше 32: конфигурация не принята.")},
        {"blank.bin", QStringLiteral("   : ОШИБКА -> конфигурация пуста (память не записана).")},
        {"missing.bin", QStringLiteral("   : ERROR - No such file or directory.")},
    };
    for (const auto& c : cases) {
        // As after a refused write to the panel: the job pane stands in place of the log.
        form->TeMemo1->hide();
        form->TeMemo2->show();
        answer = Path(c.file);
        Click("Load_ButtB");
        // The log holds one line after every case, so each load starts the log afresh instead of
        // adding to the previous case's line.
        EXPECT_EQ(Log(), QStringList{c.line}) << c.file;
        EXPECT_FALSE(form->TeMemo1->isHidden()) << c.file;
        EXPECT_TRUE(form->TeMemo2->isHidden()) << c.file;
        EXPECT_TRUE(form->Add_Box->isHidden()) << c.file;
        EXPECT_EQ(ModelText(), model) << c.file;
        EXPECT_EQ(ImageBytes(), image) << c.file;
    }
}

TEST_F(FileTest, RowsLeftOutOfALoadedFileAreSaid)
{
    SampleImage();
    QByteArray spoiled = ImageBytes();
    spoiled[12484] = char(0xFF); // the first rule's activator names no zone
    spoiled[12485] = char(0xFF);
    // The CRC is made right again, so only the row error is left. Without it, the load would ask
    // the CRC question of the next test, and `questions` would not stay empty.
    Write(Path("rows.bin"), WithGoodCrc(spoiled));
    answer = Path("rows.bin");
    Click("Load_ButtB");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Log(), QStringList{QStringLiteral(
                         "   : ОШИБКА -> правил автоматики не принято: 1 (зона или команды вне таблиц).")});
    // Only the bad row is left out: the file is still taken, so its nodes arrive.
    EXPECT_GT(Data::NodeCount, 0) << "the rest of the configuration is taken";
}

// A file whose stored CRC fails was changed after this program saved it: it replaces the
// window's configuration only when the engineer says so, and No, the default, keeps the window's
// model and image byte for byte.
TEST_F(FileTest, AFileWhoseCrcFailsAsksBeforeItReplacesTheWindowsConfiguration)
{
    SampleImage();
    answer = Path("plant.bin");
    Click("Save_ButtB");
    QByteArray damaged = Contents(answer);
    ASSERT_EQ(damaged.size(), ConfigImageSize);
    damaged[7] = 0; // a letter of zone 0's name
    // damaged.bin keeps the CRC stored for the unchanged data, so the check fails on load.
    Write(Path("damaged.bin"), damaged);
    const QString question = QStringLiteral("Конфигурация пульта не прошла проверку: её контрольная сумма не "
                                            "совпадает с данными, конфигурация может быть повреждена.\n"
                                            "Заменить ею конфигурацию в окне?");
    const QString cancelled = QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC КОНФИГУРАЦИИ В ФАЙЛЕ.");
    // `yes` is the answer to the question; `asked` and `log` are what the load must leave;
    // `loaded` tells whether the file replaces the window's image and model.
    struct Case {
        const char* what;
        const char* file;
        bool yes;
        QStringList asked;
        bool loaded;
        QStringList log;
    };
    const Case cases[] = {
        {"a file this program saved", "plant.bin", false, {}, true, {}},
        {"one byte zeroed, No", "damaged.bin", false, {question}, false, {cancelled}},
        {"one byte zeroed, Yes", "damaged.bin", true, {question}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the other model with its image built, so a taken file shows as a
        // change and a refused one as none.
        OtherModel();
        ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
        const QStringList model = ModelText();
        const QByteArray image = ImageBytes();
        // The log and the questions are cleared, so each case is checked against only what its own
        // load produced.
        form->TeMemo1->Clear();
        questions.clear();
        answerYes = c.yes;
        answer = Path(c.file);
        Click("Load_ButtB");
        EXPECT_EQ(questions, c.asked);
        EXPECT_EQ(Log(), c.log);
        if (c.loaded) {
            // A Yes takes the file's bytes as they are, failing CRC included, into the window's
            // image.
            EXPECT_EQ(ImageBytes(), Contents(answer));
            EXPECT_NE(ModelText(), model);
        } else {
            EXPECT_EQ(ImageBytes(), image);
            EXPECT_EQ(ModelText(), model);
        }
    }
}

TEST_F(FileTest, FailedOrRefusedSaveKeepsThePreviousFile)
{
    SampleConfiguration();
    answer = Path("plant.bin");
    Click("Save_ButtB");
    const QByteArray first = Contents(answer);
    ASSERT_EQ(first.size(), ConfigImageSize);

    Data::Nodes[0].Zones[0].CondNum = 1300; // the same number as zone 2
    // The duplicate refuses the build that comes before any write, so the file saved first keeps
    // its bytes.
    Click("Save_ButtB");
    EXPECT_EQ(Log(),
              QStringList{QStringLiteral("   : ОШИБКА -> в разделе \"УСЛ. № ЗОНЫ\" имеются дублирующиеся записи.")});
    // A refused build turns the log text red.
    EXPECT_EQ(form->TeMemo1->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Contents(answer), first);

    // With the duplicate gone, the build passes, and the failure comes from the write alone: the
    // folder in the path does not exist.
    Data::Nodes[0].Zones[0].CondNum = 0;
    answer = Path("no-such-folder/plant.bin");
    Click("Save_ButtB");
    ASSERT_EQ(Log().size(), 1);
    // The reason comes from the system and varies, so only the line's opening and its final full
    // stop are checked; this failure leaves the log blue, not red.
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("   : ERROR - "))) << Log()[0].toStdString();
    EXPECT_TRUE(Log()[0].endsWith(u'.'));
    EXPECT_EQ(form->TeMemo1->Color(), QColor(0, 0, 255));
}
