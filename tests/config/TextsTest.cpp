#include "Texts.h"

#include "Filled.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

namespace {

// The listed codes, written out as they read in the tables of the texts, without their filling.
// clang-format off
const std::map<int, const char*> Events = {
    {0, "ПОЖАР"}, {1, "ОХР. ТРЕВОГА"}, {2, "ВНИМАНИЕ"}, {3, "НЕИСПРАВНОСТЬ"}, {4, "НОРМА"},
    {5, "СБРОС ПОЖАРА"}, {6, "ПЕРЕЗАПРОС"}, {7, "СНЯТ"}, {8, "ВЗЯТ"}, {9, "НЕВЗЯТИЕ"},
    {10, "ЗАДЕРЖКА ВЗЯТИЯ"}, {11, "ЗАДЕРЖКА ТРЕВОГИ"}, {12, "ОТКЛ."}, {13, "?"}, {14, "?"},
    {15, "ВКЛ."}, {16, "НЕИСПР. ИП1"}, {17, "НЕИСПР. АКБ"}, {18, "ИП1 НОРМА"}, {19, "АКБ НОРМА"},
    {20, "КОРПУС: ВЗЛОМ"}, {21, "КОРПУС: НОРМА"}, {22, "ЗАДЕРЖКА ПУСКА"}, {23, "ПУСК"},
    {24, "КОНЕЦ ПУСКА"}, {25, "НЕИСПР. ППУ"}, {26, "НЕИСПР. ИП"}, {27, "ИП НОРМА"},
    {28, "АВТОМАТИКА ВКЛ."}, {29, "АВТОМАТИКА ОТКЛ."}, {30, "??"}, {31, "??"},
    {32, "ВХ.ВНЕШ.: НЕИСПР."}, {33, "ВХ.ВНЕШ.: НОРМА"}, {34, "ОСТАНОВ ПУСКА"},
    {35, "КОНЕЦ ПУСКА-НЕУД."}, {36, "СБРОС"}, {37, "НЕИСПР. ИП2"}, {38, "ИП2 НОРМА"},
    {83, "ОТКЛЮЧЕНИЕ"}, {84, "ВКЛЮЧЕНИЕ"}, {85, "КОРР. ВРЕМЕНИ"}, {86, "НЕИСПР. ИП"},
    {87, "СБРОС АРХИВА"}, {88, "ВСКРЫТИЕ"}, {89, "ИП НОРМА"}, {90, "ЧАСЫ: ОШИБКА"},
    {254, ""}, {255, ""},
};
// States read the same as events except at these three codes. StateOf looks here first.
const std::map<int, const char*> StatesThatDiffer = {{13, "-?"}, {14, "--?"}, {255, "ЗАПИСЬ ПОВРЕЖДЕНА"}};
// Commands are listed from 0 to 18 only. Every code from 19 up is expected as "  -?".
const std::map<int, const char*> Commands = {
    {0, "  ВЗЯТЬ"}, {1, "  СНЯТЬ"}, {2, "  СБРОС ПОЖ. ТРЕВОГИ"}, {3, "  ПУСК ТУШЕНИЯ"},
    {4, "  ОСТАНОВ ТУШЕНИЯ"}, {5, "  АВТ. ВКЛЮЧИТЬ"}, {6, "  АВТ. ОТКЛЮЧИТЬ"}, {7, "  ОТКЛЮЧИТЬ"},
    {8, "  ВКЛ. СВЕТ/ЗВУК"}, {9, "  ВКЛ. СВЕТ-2Гц/ЗВУК"}, {10, "  ВКЛ. СВЕТ-1Гц/ЗВУК"},
    {11, "  ВКЛ. СВЕТ-0,5Гц/ЗВУК"}, {12, "  ВКЛ. СВЕТ"}, {13, "  ВКЛ. СВЕТ-2Гц"},
    {14, "  ВКЛ. СВЕТ-1Гц"}, {15, "  ВКЛ. СВЕТ-0,5Гц"}, {16, "  ВКЛЮЧИТЬ ЗВУК"},
    {17, "  РЕЛЕ РАЗОМКНУТЬ"}, {18, "  РЕЛЕ ЗАМКНУТЬ"},
};
// Zone types start at 1. Code 0 and codes from 7 up fall back to "  -?".
const std::map<int, const char*> ZoneTypes = {
    {1, "  ОХР."}, {2, "  ПОЖ."}, {3, "  УПР."}, {4, "  МЕТКА"}, {5, "  СВ.ОП."}, {6, "  СЗВ.ОП."},
};
// clang-format on

const char* Listed(const std::map<int, const char*>& table, int code, const char* otherwise)
{
    const auto it = table.find(code);
    return it == table.end() ? otherwise : it->second;
}

const char* EventOf(int code)
{
    return Listed(Events, code, "??");
}

// For example, StateOf(13) is "-?" while EventOf(13) is "?". Every other code goes through
// EventOf.
const char* StateOf(int code)
{
    return Listed(StatesThatDiffer, code, EventOf(code));
}

// Only the zone events trigger a rule: 0 to 29 and 32 to 38.
QString TriggerOf(int code)
{
    // For example, code 5 gives two spaces plus the state text filled to 17, 19 characters in all.
    // Codes 30, 31 and anything above 38 give "  -?" filled to 19.
    const bool zoneEvent = code <= 38 && code != 30 && code != 31;
    return zoneEvent ? QStringLiteral("  ") + Filled(StateOf(code), 17) : Filled("  -?", 19);
}

} // namespace

TEST(Texts, EveryCodeOfEveryTable)
{
    // One row per table: a name for failure messages, the function under test, the expected text
    // for a code, and a width check.
    const struct {
        const char* name;
        std::function<QString(std::uint8_t)> table;
        std::function<QString(int)> expected;
        int width; // 0: no fixed width
    } tables[] = {
        {"EventText", EventText, [](int c) { return Filled(EventOf(c), 17); }, 17},
        {"StateText", StateText, [](int c) { return Filled(StateOf(c), 17); }, 17},
        {"TriggerText", TriggerText, TriggerOf, 19},
        {"CommandText", CommandText, [](int c) { return QString::fromUtf8(Listed(Commands, c, "  -?")); }, 0},
        {"ZoneTypeText", ZoneTypeText, [](int c) { return QString::fromUtf8(Listed(ZoneTypes, c, "  -?")); }, 0},
    };
    for (const auto& t : tables)
        for (int code = 0; code < 256; ++code) {
            // The tables take a byte, so the loop counter is narrowed to std::uint8_t.
            const QString text = t.table(static_cast<std::uint8_t>(code));
            EXPECT_EQ(text, t.expected(code)) << t.name << " " << code;
            // A fixed-width table must give exactly that many characters. The others must open
            // with two spaces and must not end in a space.
            if (t.width > 0)
                EXPECT_EQ(text.size(), t.width) << t.name << " " << code;
            else
                EXPECT_TRUE(text.startsWith(QStringLiteral("  ")) && !text.endsWith(u' ')) << t.name << " " << code;
        }
}
