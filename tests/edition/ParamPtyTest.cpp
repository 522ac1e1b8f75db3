// The parameter page of each edition against panel-sim on a pseudo-terminal: filled from the
// parameter block read (24 registers, never 32), and register 19 and the output logic written.
#include "Data.h"
#include "ParamFixture.h"
#include "SimLine.h"
#include "TestedEdition.h"

#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class EditionParamPtyTest : public SimLineTest {
protected:
    bool ShowParamPage()
    {
        form->TePageControl1->setCurrentIndex(0);
        form->TePageControl1->setCurrentWidget(form->TeTabSheet3);
        return AwaitResult() && Log().last() == ok;
    }
    std::vector<int> Checked() const { return CheckedRadios(*form); }
    // The simulator's frame log: the requests it was sent, as hex text.
    QString FrameLog() const
    {
        QFile file(dir.filePath(QStringLiteral("frames.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    const QString ok = QStringLiteral("   : ОК.");
};

TEST_F(EditionParamPtyTest, FilledFromTheBlockAndChangesLandInThePanel)
{
    ASSERT_TRUE(dir.isValid());
    Start({"--log", dir.filePath(QStringLiteral("frames.log")).toStdString()});
    ASSERT_TRUE(ShowParamPage()) << Log().join('\n').toStdString();
    // The simulator starts with register 19 at 0 and the output logic at 0: the loudest volume,
    // and ПОСТ.* in all four groups (FR_1, FR_5, AL_1, AL_5), which only edition 1.04's block fills.
    EXPECT_EQ(form->TeGroupBox3->title(), ByEdition(QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. "),
                                                    QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. =   5  ")));
    EXPECT_EQ(Checked(), ByEdition(std::vector<int>{}, std::vector<int>{0, 4, 5, 9}));

    // The volume down two steps (edition 1.04 writes 6 - 3), blocking on (edition 2.1 writes 255).
    ScrollBar* bar = form->TeScrollBar2;
    bar->setSliderDown(true);
    bar->setSliderPosition(ByEdition(0, 3));
    bar->setSliderDown(false);
    ASSERT_TRUE(AwaitResult() && Log().last() == ok) << Log().join('\n').toStdString();
    const QString written = ByEdition(QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  "),
                                      QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. =   3  "));
    EXPECT_EQ(form->TeGroupBox3->title(), written);

    if (Edition104) {
        form->LogicRadios[2]->click(); // FR_3: ПОЖАР mode 0,5 Гц, register 13 = 2
        ASSERT_TRUE(AwaitResult() && Log().last() == ok) << Log().join('\n').toStdString();
    }

    // Read back: the panel holds both.
    bar->setValue(ByEdition(1, 5));
    ASSERT_TRUE(ShowParamPage());
    EXPECT_EQ(bar->value(), ByEdition(0, 3));
    EXPECT_EQ(form->TeGroupBox3->title(), written);
    EXPECT_EQ(Checked(), ByEdition(std::vector<int>{}, std::vector<int>{0, 2, 5, 9}));

    form.reset(); // the simulator's log is whole once the line is closed
    const QString frames = FrameLog();
    EXPECT_TRUE(frames.contains(QStringLiteral("F7 03 00 00 00 18"), Qt::CaseInsensitive)) << frames.toStdString();
    EXPECT_TRUE(frames.contains(ByEdition(QStringLiteral("F7 06 00 13 00 FF"), QStringLiteral("F7 06 00 13 00 03")),
                                Qt::CaseInsensitive))
        << frames.toStdString();
    EXPECT_FALSE(frames.contains(QStringLiteral("F7 03 00 00 00 20"), Qt::CaseInsensitive));
}

} // namespace
