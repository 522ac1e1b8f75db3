#include "Texts.h"

#include "Filled.h"

#include <gtest/gtest.h>

#include <functional>

using TextTable = std::function<QString(std::uint8_t)>;

TEST(Texts, FixedWidthTablesHaveTheirWidthForEveryCode)
{
    const struct {
        const char* name;
        TextTable table;
        int width;
    } tables[] = {{"EventText", EventText, 17}, {"StateText", StateText, 17}, {"TriggerText", TriggerText, 19}};
    for (const auto& t : tables)
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(t.table(static_cast<std::uint8_t>(code)).size(), t.width) << t.name << " " << code;
}

TEST(Texts, IndentedTablesStartWithTwoBlanksAndHaveNoTrailingBlank)
{
    const struct {
        const char* name;
        TextTable table;
    } tables[] = {{"CommandText", CommandText}, {"ZoneTypeText", ZoneTypeText}};
    for (const auto& t : tables)
        for (int code = 0; code < 256; ++code) {
            const QString text = t.table(static_cast<std::uint8_t>(code));
            EXPECT_TRUE(text.startsWith(QStringLiteral("  "))) << t.name << " " << code;
            EXPECT_FALSE(text.endsWith(u' ')) << t.name << " " << code;
        }
}

TEST(Texts, ListedCodes)
{
    struct Case {
        const char* name;
        TextTable table;
        int code;
        QString text;
    };
    const Case cases[] = {
        {"EventText", EventText, 0, Filled("ПОЖАР", 17)},
        {"EventText", EventText, 13, Filled("?", 17)},
        {"StateText", StateText, 13, Filled("-?", 17)},
        {"StateText", StateText, 14, Filled("--?", 17)},
        {"EventText", EventText, 30, Filled("??", 17)},
        {"EventText", EventText, 32, QString::fromUtf8("ВХ.ВНЕШ.: НЕИСПР.")},
        {"EventText", EventText, 35, QString::fromUtf8("КОНЕЦ ПУСКА-НЕУД.")},
        {"EventText", EventText, 38, Filled("ИП2 НОРМА", 17)},
        {"EventText", EventText, 39, Filled("??", 17)},
        {"EventText", EventText, 82, Filled("??", 17)},
        {"EventText", EventText, 83, Filled("ОТКЛЮЧЕНИЕ", 17)},
        {"StateText", StateText, 83, Filled("ОТКЛЮЧЕНИЕ", 17)},
        {"EventText", EventText, 26, Filled("НЕИСПР. ИП", 17)},
        {"EventText", EventText, 86, Filled("НЕИСПР. ИП", 17)},
        {"EventText", EventText, 27, Filled("ИП НОРМА", 17)},
        {"EventText", EventText, 89, Filled("ИП НОРМА", 17)},
        {"EventText", EventText, 90, Filled("ЧАСЫ: ОШИБКА", 17)},
        {"StateText", StateText, 90, Filled("ЧАСЫ: ОШИБКА", 17)},
        {"EventText", EventText, 91, Filled("??", 17)},
        {"EventText", EventText, 253, Filled("??", 17)},
        {"EventText", EventText, 254, QString(17, u' ')},
        {"StateText", StateText, 254, QString(17, u' ')},
        {"EventText", EventText, 255, QString(17, u' ')},
        {"StateText", StateText, 255, QString::fromUtf8("ЗАПИСЬ ПОВРЕЖДЕНА")},
        {"TriggerText", TriggerText, 0, Filled("  ПОЖАР", 19)},
        {"TriggerText", TriggerText, 13, Filled("  -?", 19)},
        {"TriggerText", TriggerText, 14, Filled("  --?", 19)},
        {"TriggerText", TriggerText, 29, Filled("  АВТОМАТИКА ОТКЛ.", 19)},
        {"TriggerText", TriggerText, 30, Filled("  -?", 19)},
        {"TriggerText", TriggerText, 31, Filled("  -?", 19)},
        {"TriggerText", TriggerText, 32, QString::fromUtf8("  ВХ.ВНЕШ.: НЕИСПР.")},
        {"TriggerText", TriggerText, 38, Filled("  ИП2 НОРМА", 19)},
        {"TriggerText", TriggerText, 39, Filled("  -?", 19)},
        {"TriggerText", TriggerText, 83, Filled("  -?", 19)},
        {"TriggerText", TriggerText, 255, Filled("  -?", 19)},
        {"CommandText", CommandText, 0, QString::fromUtf8("  ВЗЯТЬ")},
        {"CommandText", CommandText, 11, QString::fromUtf8("  ВКЛ. СВЕТ-0,5Гц/ЗВУК")},
        {"CommandText", CommandText, 18, QString::fromUtf8("  РЕЛЕ ЗАМКНУТЬ")},
        {"CommandText", CommandText, 19, QStringLiteral("  -?")},
        {"CommandText", CommandText, 255, QStringLiteral("  -?")},
        {"ZoneTypeText", ZoneTypeText, 0, QStringLiteral("  -?")},
        {"ZoneTypeText", ZoneTypeText, 1, QString::fromUtf8("  ОХР.")},
        {"ZoneTypeText", ZoneTypeText, 6, QString::fromUtf8("  СЗВ.ОП.")},
        {"ZoneTypeText", ZoneTypeText, 7, QStringLiteral("  -?")},
        {"ZoneTypeText", ZoneTypeText, 255, QStringLiteral("  -?")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table(static_cast<std::uint8_t>(c.code)), c.text) << c.name << " " << c.code;
}

TEST(Texts, StateTextDiffersFromEventTextOnlyAt13_14And255)
{
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const bool differs = code == 13 || code == 14 || code == 255;
        EXPECT_EQ(StateText(c) != EventText(c), differs) << code;
    }
}

TEST(Texts, TriggerTextIsTheStateTextOfZoneEvents)
{
    for (int code = 0; code <= 38; ++code) {
        if (code == 30 || code == 31)
            continue;
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(TriggerText(c), QStringLiteral("  ") + StateText(c)) << code;
    }
}
