// The window of each edition, control by control where the editions differ.
#include "EngineFixture.h"
#include "FileDialog.h"
#include "FileDialogSeam.h"
#include "TestedEdition.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>

namespace {

class EditionWindowTest : public EngineTest {
protected:
    // Returns null when the window has no child with that object name, so callers can test for a
    // control's absence; T defaults to QWidget.
    template <typename T = QWidget>
    T* Find(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(EditionWindowTest, ControlsOnlyEdition21Has)
{
    for (const char* name : {"TeTabSheet5", "ADD_Butt_22"})
        EXPECT_EQ(Find(name) != nullptr, !Edition104) << name;
}

TEST_F(EditionWindowTest, ToolsMenuOfEdition104ShowsTheFirmwareDownloadAlone)
{
    // Item 13 is visible in both editions, item 14 only in edition 2.1, and item 15 is hidden in
    // both.
    EXPECT_TRUE(form->CustomItem13->isVisible());
    EXPECT_EQ(form->CustomItem14->isVisible(), !Edition104);
    EXPECT_FALSE(form->CustomItem15->isVisible());
}

TEST_F(EditionWindowTest, OnlyEdition21HasThePackageWriterBehindItsHiddenItem)
{
    int asked = 0;
    FileDialogSeam::AnswerHook = [&asked](const FileDialog&) {
        ++asked;
        // An empty answer stands for a cancelled dialog, so the writer stops without writing
        // anything.
        return QString(); // cancelled
    };
    form->CustomItem15->trigger();
    // Cleared so that later tests reach the real dialog.
    FileDialogSeam::AnswerHook = nullptr;
    // ByEdition takes edition 2.1's value first and edition 104's second, so the dialog is
    // expected once in 2.1 and never in 104.
    EXPECT_EQ(asked, ByEdition(1, 0));
}

TEST_F(EditionWindowTest, ComboBoxHeights)
{
    for (const char* name : {"TeSComboBox4", "EventBox"})
        EXPECT_EQ(Find<QComboBox>(name)->height(), ByEdition(22, 21)) << name;
}

} // namespace
