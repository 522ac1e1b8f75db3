// Every page of the edition's window, as pictures to look at beside the other edition's: the
// configuration of the edition 2.1 file with its type-24 node, the panel simulator answering.
#include "EditionFiles.h"
#include "NodePageFixture.h"
#include "TestedEdition.h"

#include <QCoreApplication>

namespace {

class EditionScreenshotTest : public NodePageTest {};

TEST_F(EditionScreenshotTest, EveryPage)
{
    const auto file = FileOfEdition21();
    ASSERT_EQ(ParseConfigImage(*file).verdict, ParseResult::Verdict::Taken);
    const QString prefix =
        QStringLiteral(KZUL_SCREENSHOTS "/") + (Edition104 ? QStringLiteral("v104") : QStringLiteral("v21"));
    for (int page = 0; page < form->TePageControl1->count(); ++page) {
        form->TePageControl1->setCurrentIndex(page);
        Advance(2000); // the page's read, if it has one, answered
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        EXPECT_TRUE(form->grab().save(prefix + QStringLiteral("_page%1.png").arg(page + 1))) << page;
    }
}

} // namespace
