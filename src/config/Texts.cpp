/*
 * Maps the panel's codes to display texts. EventName looks in the low table first, then in the
 * edition's texts, then in the panel table, and StateShaped fits the result to 17 characters.
 * StateText handles three codes itself and sends the rest to EventText. TriggerText accepts only
 * named zone events. The command and zone-type texts are indented table lookups, and codes past a
 * table show as "-?".
 */
#include "Texts.h"

#include "Edition.h"
#include "FitText.h"

#include <array>

namespace {

constexpr int StateWidth = 17;
constexpr int TriggerWidth = 19;
constexpr const char* Indent = "  ";
constexpr const char* Unset = "-?";

// clang-format off
constexpr std::array<const char*, 39> LowEvents = {
    "ПОЖАР", "ОХР. ТРЕВОГА", "ВНИМАНИЕ", "НЕИСПРАВНОСТЬ", "НОРМА", "СБРОС ПОЖАРА",
    "ПЕРЕЗАПРОС", "СНЯТ", "ВЗЯТ", "НЕВЗЯТИЕ", "ЗАДЕРЖКА ВЗЯТИЯ", "ЗАДЕРЖКА ТРЕВОГИ", "ОТКЛ.",
    "?", "?", "ВКЛ.", "НЕИСПР. ИП1", "НЕИСПР. АКБ", "ИП1 НОРМА", "АКБ НОРМА", "КОРПУС: ВЗЛОМ",
    "КОРПУС: НОРМА", "ЗАДЕРЖКА ПУСКА", "ПУСК", "КОНЕЦ ПУСКА", "НЕИСПР. ППУ", "НЕИСПР. ИП",
    "ИП НОРМА", "АВТОМАТИКА ВКЛ.", "АВТОМАТИКА ОТКЛ.", "??", "??", "ВХ.ВНЕШ.: НЕИСПР.",
    "ВХ.ВНЕШ.: НОРМА", "ОСТАНОВ ПУСКА", "КОНЕЦ ПУСКА-НЕУД.", "СБРОС", "НЕИСПР. ИП2", "ИП2 НОРМА",
};

// The panel's own events, from 84 on (83 and 90 depend on the edition).
constexpr std::uint8_t FirstPanelEvent = 84;
constexpr std::array<const char*, 6> PanelEvents = {
    "ВКЛЮЧЕНИЕ", "КОРР. ВРЕМЕНИ", "НЕИСПР. ИП", "СБРОС АРХИВА", "ВСКРЫТИЕ", "ИП НОРМА",
};

constexpr std::array<const char*, 19> Commands = {
    "ВЗЯТЬ", "СНЯТЬ", "СБРОС ПОЖ. ТРЕВОГИ", "ПУСК ТУШЕНИЯ", "ОСТАНОВ ТУШЕНИЯ", "АВТ. ВКЛЮЧИТЬ",
    "АВТ. ОТКЛЮЧИТЬ", "ОТКЛЮЧИТЬ", "ВКЛ. СВЕТ/ЗВУК", "ВКЛ. СВЕТ-2Гц/ЗВУК", "ВКЛ. СВЕТ-1Гц/ЗВУК",
    "ВКЛ. СВЕТ-0,5Гц/ЗВУК", "ВКЛ. СВЕТ", "ВКЛ. СВЕТ-2Гц", "ВКЛ. СВЕТ-1Гц", "ВКЛ. СВЕТ-0,5Гц",
    "ВКЛЮЧИТЬ ЗВУК", "РЕЛЕ РАЗОМКНУТЬ", "РЕЛЕ ЗАМКНУТЬ",
};

// Zone types 1 to 6; 0 is no type.
constexpr std::array<const char*, 7> ZoneTypes = {
    Unset, "ОХР.", "ПОЖ.", "УПР.", "МЕТКА", "СВ.ОП.", "СЗВ.ОП.",
};
// clang-format on

const char* EventName(std::uint8_t code)
{
    if (code < LowEvents.size())
        return LowEvents[code];
    // Codes from 39 on ask the edition first, so an edition text for a code such as 83 or 90 wins
    // over the panel table below.
    if (const char* text = EditionEventText(code))
        return text;
    // Example: code 86 gives index 86 - 84 = 2, which is "НЕИСПР. ИП"; code 90 gives index 6,
    // which is past the table.
    if (code >= FirstPanelEvent && code - FirstPanelEvent < int(PanelEvents.size()))
        return PanelEvents[code - FirstPanelEvent];
    return code >= 254 ? "" : "??";
}

QString StateShaped(const char* text)
{
    return FitText(QString::fromUtf8(text), StateWidth);
}

// Two blanks and the text of code; codes past the table show as not chosen.
template <std::size_t N>
QString Indented(const std::array<const char*, N>& texts, std::uint8_t code)
{
    // Example: CommandText(19) is past the 19-entry table, so it shows two blanks and "-?".
    return QString::fromUtf8(Indent) + QString::fromUtf8(code < N ? texts[code] : Unset);
}

QString NotChosen()
{
    return QString::fromUtf8(Indent) + QString::fromUtf8(Unset);
}

} // namespace

QString EventText(std::uint8_t code)
{
    return StateShaped(EventName(code));
}

QString StateText(std::uint8_t code)
{
    switch (code) {
    // In the event table 13 and 14 are both "?"; as states they are told apart as "-?" and "--?".
    case 13: return StateShaped("-?");
    case 14: return StateShaped("--?");
    // Code 255 would be blank as an event, but as a state it names a damaged record.
    case 255: return StateShaped("ЗАПИСЬ ПОВРЕЖДЕНА");
    default: return EventText(code);
    }
}

QString TriggerText(std::uint8_t code)
{
    // Only the zone events can trigger a rule; the panel's own events and the unnamed codes
    // show as not chosen.
    const bool zoneEvent = code <= 38 && code != 30 && code != 31;
    // Example: code 5 gives two blanks and the 17-character state text, 19 in all; codes 30, 31
    // and 39 upward fall to the padded "-?".
    if (zoneEvent)
        return QString::fromUtf8(Indent) + StateText(code);
    return FitText(NotChosen(), TriggerWidth);
}

QString CommandText(std::uint8_t code)
{
    return Indented(Commands, code);
}

QString ZoneTypeText(std::uint8_t code)
{
    return Indented(ZoneTypes, code);
}
