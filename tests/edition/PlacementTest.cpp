// The window of each edition against its placement tables: every control where the tables put
// it, with its caption or hint, shown or hidden at start, in its tab order, and every caption
// within its control, in the window's font.
#include "EngineFixture.h"
#include "GroupBox.h"
#include "TestedEdition.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>

#include <map>
#include <memory>
#include <vector>

namespace {

// Which edition a row describes; a control that differs between editions has one row for each of
// them.
enum class In { Both, Only21, Only104 };
// Window: the window's own; Bold: its size, bold and fixed-pitch; Pane: a log's fixed-pitch face;
// Small: the name editor's, the window's face a size smaller.
enum class Font { Window, Bold, Pane, Small };

// In any numeric field this value means the tables give nothing there, and that check is skipped.
constexpr int NotGiven = -1;

// One row of the placement tables: a control found by name, where it must stand, and how it must
// look when the window starts.
struct Placement {
    // The object name, searched for anywhere under the window, so it must name one control only in
    // the form.
    const char* name;
    const char* parent;  // where left and top are measured; "" the window's client area
    const char* caption; // caption or title; for a page its tab's caption; nullptr: none
    const char* hint;    // nullptr: none
    // In pixels, with left and top measured from the parent's corner; for a page the width is its
    // tab's and the other three are NotGiven.
    int left, top, width, height;
    bool shown;     // at start
    int tabOrder;   // among the parent's controls; a page's place among the tabs
    bool autoSized; // a label as wide as its caption in the tables' font: a pixel either way
    Font font;
    In edition;
};

// Short aliases so each table row fits on a single line; N stands for NotGiven.
constexpr int N = NotGiven;
constexpr In Both = In::Both;
constexpr In V21 = In::Only21;
constexpr In V104 = In::Only104;

// clang-format off
const Placement Table[] = {
    // The window.
    {"TeMenuBar1",    "",             nullptr, nullptr, 0, 0, 873, 20, true, N, false, Font::Window, Both},
    {"TeGroupBox1",   "",             nullptr, nullptr, 0, 24, 873, 585, true, N, false, Font::Window, Both},
    {"StatusBar1",    "",             nullptr, nullptr, 0, 612, 873, 21, true, N, false, Font::Window, Both},
    {"TeProgressBar1", "",            nullptr, nullptr, 352, 616, 510, 16, false, N, false, Font::Window, Both},
    {"TePageControl1", "TeGroupBox1", nullptr, nullptr, 13, 22, 849, 435, true, N, false, Font::Window, Both},
    {"TeMemo1",       "TeGroupBox1",  nullptr, nullptr, 13, 475, 849, 97, true, N, false, Font::Pane, Both},
    {"TeMemo2",       "TeGroupBox1",  nullptr, nullptr, 13, 475, 849, 97, false, N, false, Font::Pane, Both},
    {"Add_Box",       "TeGroupBox1",  "  ДОБАВИТЬ  ", nullptr, 10, 462, 854, 113, false, N, false, Font::Window, Both},
    {"Sound_Butt",    "TeGroupBox1",  nullptr, "Отключение звук. сигнализации", 722, 10, 64, 25, true, N, false, Font::Window, Both},
    {"Light_Butt",    "TeGroupBox1",  nullptr, "Отключение свет. сигнализации", 798, 10, 64, 25, true, N, false, Font::Window, Both},
    {"ScrollButt",    "TeGroupBox1",  "ScrollButt", nullptr, 584, 8, 75, 25, false, N, false, Font::Window, Both},
    // The pages, in tab order; the width is the tab's.
    {"TeTabSheet1",  "TePageControl1", "СТАТУС",    nullptr, N, N, 100, N, true, 0, false, Font::Window, Both},
    {"TeTabSheet2",  "TePageControl1", "АРХИВ",     nullptr, N, N, 100, N, true, 1, false, Font::Window, Both},
    {"TeTabSheet3",  "TePageControl1", "ПРОГ.-1",   nullptr, N, N, 100, N, true, 2, false, Font::Window, V21},
    {"TeTabSheet5",  "TePageControl1", "ПРОГ.-2",   nullptr, N, N, 100, N, true, 3, false, Font::Window, V21},
    {"TeTabSheet12", "TePageControl1", "КОНФИГ.-1", nullptr, N, N, 100, N, true, 4, false, Font::Window, V21},
    {"TeTabSheet4",  "TePageControl1", "КОНФИГ.-2", nullptr, N, N, 100, N, true, 5, false, Font::Window, V21},
    {"TeTabSheet3",  "TePageControl1", "ПРОГ.-2",   nullptr, N, N, 100, N, true, 2, false, Font::Window, V104},
    {"TeTabSheet12", "TePageControl1", "КОНФИГ.-3", nullptr, N, N, 100, N, true, 3, false, Font::Window, V104},
    {"TeTabSheet4",  "TePageControl1", "КОНФИГ.-4", nullptr, N, N, 100, N, true, 4, false, Font::Window, V104},
    // The menu bar.
    {"CustomItem1",  "TeMenuBar1",  "Connection", nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"PORT1",        "CustomItem1", "Port",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem3",  "CustomItem1", "BaudRate",   nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_1200",      "CustomItem3", "1200",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_2400",      "CustomItem3", "2400",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_4800",      "CustomItem3", "4800",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_9600",      "CustomItem3", "9600",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_14400",     "CustomItem3", "14400",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_19200",     "CustomItem3", "19200",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_38400",     "CustomItem3", "38400",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"BR_57600",     "CustomItem3", "57600",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem4",  "TeMenuBar1",  "Search",     nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem5",  "CustomItem4", "Start",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem6",  "CustomItem4", "Delay",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem7",  "CustomItem6", "100ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem8",  "CustomItem6", "150ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem9",  "CustomItem6", "200ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem10", "CustomItem6", "250ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem11", "CustomItem6", "300ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem12", "CustomItem6", "350ms",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem2",  "TeMenuBar1",  "Tools",      nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem13", "CustomItem2", "Firmware Upgrade...", nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"CustomItem14", "CustomItem2", "",           nullptr, N, N, N, N, true, N, false, Font::Window, V21}, // a line
    {"CustomItem14", "CustomItem2", "",           nullptr, N, N, N, N, false, N, false, Font::Window, V104},
    {"CustomItem15", "CustomItem2", "Crypt Image", nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    // СТАТУС.
    {"TeMemo3",   "TeTabSheet1", nullptr, nullptr, 9, 8, 825, 361, true, N, false, Font::Pane, Both},
    {"TeButton2", "TeTabSheet1", "ЗАПУСК МОНИТОРА", nullptr, 9, 376, 209, 29, true, N, false, Font::Window, Both},
    {"TeLabel68", "TeTabSheet1", "", nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    // АРХИВ.
    {"FileGrid",       "TeTabSheet2", nullptr, nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"TeProgressBar2", "TeTabSheet2", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"File_ButtA", "TeTabSheet2", "АРХИВ : СКАЧАТЬ В ФАЙЛ",       nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"File_ButtB", "TeTabSheet2", "АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ", nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"File_ButtC", "TeTabSheet2", "АРХИВ : КОЛИЧЕСТВО ЗАПИСЕЙ",   nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    // The parameter page: edition 2.1's ПРОГ.-1, edition 1.04's ПРОГ.-2.
    {"TeGroupBox5",  "TeTabSheet3", "  ПАРАМЕТРЫ ВНУТРЕННЕГО ИНТЕРФЕЙСА  ", nullptr, 16, 16, 409, 80, true, 5, false, Font::Window, V21},
    {"TeGroupBox5",  "TeTabSheet3", "  ПАРАМЕТРЫ ВНУТРЕННЕГО ИНТЕРФЕЙСА  ", nullptr, 16, 24, 409, 80, true, 6, false, Font::Window, V104},
    {"TeLabel2",     "TeGroupBox5", "0 :", nullptr, 16, 41, N, N, true, N, true, Font::Bold, Both},
    {"TeLabel3",     "TeGroupBox5", "Скорость передачи", nullptr, 32, 16, N, N, true, N, true, Font::Window, Both},
    {"TeSComboBox8", "TeGroupBox5", nullptr, nullptr, 32, 37, 105, 22, true, N, false, Font::Window, Both},
    {"TeLabel7",     "TeGroupBox5", "Доп. таймаут ответа от приборов, мс", nullptr, 168, 16, N, N, true, N, true, Font::Window, Both},
    {"TeScrollBar4", "TeGroupBox5", nullptr, nullptr, 168, 37, 161, 22, true, N, false, Font::Window, Both},
    {"TeLabel9",     "TeGroupBox5", "0", nullptr, 344, 41, N, N, true, N, true, Font::Bold, Both},
    {"TeGroupBox2",  "TeTabSheet3", "  ПАРАМЕТРЫ ВНЕШНЕГО ИНТЕРФЕЙСА  ", nullptr, 16, 104, 409, 80, true, 0, false, Font::Window, V21},
    {"TeGroupBox2",  "TeTabSheet3", "  ПАРАМЕТРЫ ВНЕШНЕГО ИНТЕРФЕЙСА  ", nullptr, 16, 112, 409, 80, true, 0, false, Font::Window, V104},
    {"TeLabel1",     "TeGroupBox2", "1 :", nullptr, 16, 41, N, N, true, N, true, Font::Bold, Both},
    {"TeLabel4",     "TeGroupBox2", "Скорость передачи", nullptr, 32, 16, N, N, true, N, true, Font::Window, Both},
    {"TeSComboBox1", "TeGroupBox2", nullptr, nullptr, 32, 37, 105, 22, true, N, false, Font::Window, Both},
    {"TeLabel5",     "TeGroupBox2", "Адрес прибора - 247", nullptr, 219, 16, N, N, true, N, true, Font::Window, Both},
    {"TeSpinEdit1",  "TeGroupBox2", nullptr, nullptr, 152, 37, 65, 21, true, N, false, Font::Window, Both},
    {"AddrC_Butt",   "TeGroupBox2", "-->", nullptr, 237, 37, 65, 22, true, N, false, Font::Window, Both},
    {"TeLabel6",     "TeGroupBox2", "to", nullptr, 256, 44, N, N, true, N, true, Font::Window, Both},
    {"TeSpinEdit2",  "TeGroupBox2", nullptr, nullptr, 320, 37, 65, 21, true, N, false, Font::Window, Both},
    {"TeGroupBox10", "TeTabSheet3", "  КОНТРАСТ ЖКИ =   35  ", nullptr, 434, 16, 383, 80, true, 1, false, Font::Window, V21},
    {"TeGroupBox10", "TeTabSheet3", "  КОНТРАСТ ЖКИ =   35  ", nullptr, 442, 168, 383, 80, true, 1, false, Font::Window, V104},
    {"TeScrollBar1", "TeGroupBox10", nullptr, nullptr, 24, 32, 335, 30, true, N, false, Font::Window, Both},
    {"TeGroupBox3",  "TeTabSheet3", "  БЛОКИРОВКА ЗВУК. ОПОВ. =   ОТКЛ.  ", nullptr, 434, 104, 383, 80, true, 2, false, Font::Window, V21},
    {"TeGroupBox3",  "TeTabSheet3", "  ГРОМКОСТЬ ЗВУК. ОПОВ. =   5  ", nullptr, 442, 264, 383, 80, true, 2, false, Font::Window, V104},
    {"TeScrollBar2", "TeGroupBox3", nullptr, nullptr, 24, 32, 335, 30, true, N, false, Font::Window, Both},
    {"TeGroupBox4",  "TeTabSheet3", "  ДАТА И ВРЕМЯ  ", nullptr, 16, 200, 409, 185, true, 3, false, Font::Window, V21},
    {"TeGroupBox4",  "TeTabSheet3", "  ДАТА И ВРЕМЯ  ", nullptr, 16, 200, 409, 193, true, 3, false, Font::Window, V104},
    {"ClockLabel0",  "TeGroupBox4", "ДЕНЬ", nullptr, 32, 24, N, N, true, N, true, Font::Window, Both},
    {"ClockLabel1",  "TeGroupBox4", "МЕС.", nullptr, 88, 24, N, N, true, N, true, Font::Window, Both},
    {"ClockLabel2",  "TeGroupBox4", "ГОД",  nullptr, 144, 24, N, N, true, N, true, Font::Window, Both},
    {"ClockLabel3",  "TeGroupBox4", "ЧАС",  nullptr, 256, 24, N, N, true, N, true, Font::Window, Both},
    {"ClockLabel4",  "TeGroupBox4", "МИН.", nullptr, 304, 24, N, N, true, N, true, Font::Window, Both},
    {"ClockLabel5",  "TeGroupBox4", "СЕК.", nullptr, 352, 24, N, N, true, N, true, Font::Window, Both},
    {"TeSComboBox2", "TeGroupBox4", nullptr, nullptr, 24, 40, 41, 22, true, N, false, Font::Window, Both},
    {"TeSComboBox3", "TeGroupBox4", nullptr, nullptr, 80, 40, 41, 22, true, N, false, Font::Window, Both},
    {"TeSComboBox4", "TeGroupBox4", nullptr, nullptr, 136, 40, 57, 22, true, N, false, Font::Window, V21},
    {"TeSComboBox4", "TeGroupBox4", nullptr, nullptr, 136, 40, 57, 21, true, N, false, Font::Window, V104},
    {"TeSComboBox5", "TeGroupBox4", nullptr, nullptr, 248, 40, 41, 22, true, N, false, Font::Window, Both},
    {"TeSComboBox6", "TeGroupBox4", nullptr, nullptr, 296, 40, 41, 22, true, N, false, Font::Window, Both},
    {"TeSComboBox7", "TeGroupBox4", nullptr, nullptr, 344, 40, 41, 22, true, N, false, Font::Window, Both},
    {"TimeSet_Butt", "TeGroupBox4", "УСТАНОВИТЬ ВРЕМЯ", nullptr, 24, 80, 361, 30, true, N, false, Font::Window, V21},
    {"TimeSet_Butt", "TeGroupBox4", "УСТАНОВИТЬ ВРЕМЯ", nullptr, 24, 96, 361, 30, true, N, false, Font::Window, V104},
    {"Label2",       "TeGroupBox4", "dT = 0.0сек.", nullptr, 248, 73, N, N, false, N, true, Font::Window, V21},
    {"Label2",       "TeGroupBox4", "dT = 0.0сек.", nullptr, 248, 73, N, N, true, N, true, Font::Window, V104},
    {"TeScrollBar3", "TeGroupBox4", nullptr, nullptr, 24, 128, 249, 30, true, N, false, Font::Window, V21},
    {"TeScrollBar3", "TeGroupBox4", nullptr, nullptr, 24, 144, 249, 30, true, N, false, Font::Window, V104},
    {"Label1",       "TeGroupBox4", "CLOCK TRIM +0", nullptr, 292, 137, N, N, true, N, true, Font::Window, V21},
    {"Label1",       "TeGroupBox4", "CLOCK TRIM +0", nullptr, 292, 153, N, N, true, N, true, Font::Window, V104},
    {"QueryA_Butt",  "TeTabSheet3", "&ЗАПРОС ПАРАМЕТРОВ", nullptr, 435, 352, 380, 30, true, 4, false, Font::Window, V21},
    {"QueryA_Butt",  "TeTabSheet3", "&ЗАПРОС ПАРАМЕТРОВ", nullptr, 443, 360, 380, 30, true, 5, false, Font::Window, V104},
    // Edition 2.1's ПРОГ.-2: the relays.
    {"TeGroupBox7", "TeTabSheet5", "    КОНФИГУРАЦИЯ РЕЛЕЙНЫХ ВЫХОДОВ   ", nullptr, 8, 32, 249, 217, true, 0, false, Font::Window, V21},
    {"TeLabel10", "TeGroupBox7", "РЕЛЕ 1:", nullptr, 24, 32, N, N, true, N, true, Font::Window, V21},
    {"TeLabel11", "TeGroupBox7", "РЕЛЕ 2:", nullptr, 24, 58, N, N, true, N, true, Font::Window, V21},
    {"TeLabel12", "TeGroupBox7", "РЕЛЕ 3:", nullptr, 24, 84, N, N, true, N, true, Font::Window, V21},
    {"TeLabel13", "TeGroupBox7", "РЕЛЕ 4:", nullptr, 24, 110, N, N, true, N, true, Font::Window, V21},
    {"TeLabel14", "TeGroupBox7", "РЕЛЕ 5:", nullptr, 24, 152, N, N, true, N, true, Font::Window, V21},
    {"TeLabel15", "TeGroupBox7", "РЕЛЕ 6:", nullptr, 24, 178, N, N, true, N, true, Font::Window, V21},
    {"CB_RL1", "TeGroupBox7", nullptr, nullptr, 88, 29, 129, 22, true, N, false, Font::Window, V21},
    {"CB_RL2", "TeGroupBox7", nullptr, nullptr, 88, 55, 129, 22, true, N, false, Font::Window, V21},
    {"CB_RL3", "TeGroupBox7", nullptr, nullptr, 88, 81, 129, 22, true, N, false, Font::Window, V21},
    {"CB_RL4", "TeGroupBox7", nullptr, nullptr, 88, 107, 129, 22, true, N, false, Font::Window, V21},
    {"CB_RL5", "TeGroupBox7", nullptr, nullptr, 88, 149, 129, 22, true, N, false, Font::Window, V21},
    {"CB_RL6", "TeGroupBox7", nullptr, nullptr, 88, 175, 129, 22, true, N, false, Font::Window, V21},
    {"QueryB_Butt", "TeTabSheet5", "&ЗАПРОС ПАРАМЕТРОВ", nullptr, 275, 200, 382, 46, true, 1, false, Font::Window, V21},
    // The output-logic group: on the relay page in edition 2.1, on the parameter page in 1.04.
    {"TeGroupBox6", "TeTabSheet5", "  ЛОГИКА РАБОТЫ   ВНЕШНИХ  ИСП.  УСТРОЙСТВ  :   ПОЖАР    ТРЕВОГА  ", nullptr, 272, 32, 387, 130, true, 2, false, Font::Window, V21},
    {"TeGroupBox6", "TeTabSheet3", "  ЛОГИКА РАБОТЫ ВЫХОДОВ \"ОПОВЕЩЕНИЕ\":    ПОЖАР   ТРЕВОГА  ", nullptr, 440, 24, 385, 130, true, 4, false, Font::Window, V104},
    {"TeLabel8",  "TeGroupBox6", "ДЛИТЕЛЬНОСТЬ  ВИУ",  nullptr, 16, 27, 107, N, true, N, true, Font::Window, V21},
    {"TeLabel54", "TeGroupBox6", "РЕЖИМ  РАБОТЫ  ВИУ", nullptr, 16, 67, 110, N, true, N, true, Font::Window, V21},
    {"TeLabel8",  "TeGroupBox6", "ДЛИТЕЛЬНОСТЬ",       nullptr, 16, 19, 81, N, true, N, true, Font::Window, V104},
    {"TeLabel54", "TeGroupBox6", "РЕЖИМ",              nullptr, 16, 59, 37, N, true, N, true, Font::Window, V104},
    {"TeLabel55", "TeGroupBox6", "ОПОВЕЩЕНИЯ",         nullptr, 16, 75, 73, N, true, N, true, Font::Window, V104},
    {"TeLabel52", "TeGroupBox6", "ПОСТ.*", nullptr, 208, 27, N, N, true, N, true, Font::Window, V21},
    {"TeLabel38", "TeGroupBox6", "5МИН.",  nullptr, 208, 43, N, N, true, N, true, Font::Window, V21},
    {"TeLabel57", "TeGroupBox6", "0,5 Гц", nullptr, 208, 67, N, N, true, N, true, Font::Window, V21},
    {"TeLabel56", "TeGroupBox6", "1,0Гц",  nullptr, 208, 83, N, N, true, N, true, Font::Window, V21},
    {"TeLabel39", "TeGroupBox6", "ПОСТ.*", nullptr, 208, 99, N, N, true, N, true, Font::Window, V21},
    {"TeLabel52", "TeGroupBox6", "ПОСТ.*", nullptr, 168, 19, N, N, true, N, true, Font::Window, V104},
    {"TeLabel38", "TeGroupBox6", "5МИН.",  nullptr, 168, 35, N, N, true, N, true, Font::Window, V104},
    {"TeLabel57", "TeGroupBox6", "0,5 Гц", nullptr, 168, 59, N, N, true, N, true, Font::Window, V104},
    {"TeLabel56", "TeGroupBox6", "1,0Гц",  nullptr, 168, 75, N, N, true, N, true, Font::Window, V104},
    {"TeLabel39", "TeGroupBox6", "ПОСТ.*", nullptr, 168, 91, N, N, true, N, true, Font::Window, V104},
    {"FR_1_RButton", "TeGroupBox6", nullptr, nullptr, 293, 24, 16, 20, true, N, false, Font::Window, V21},
    {"FR_2_RButton", "TeGroupBox6", nullptr, nullptr, 293, 40, 16, 20, true, N, false, Font::Window, V21},
    {"FR_3_RButton", "TeGroupBox6", nullptr, nullptr, 293, 64, 16, 20, true, N, false, Font::Window, V21},
    {"FR_4_RButton", "TeGroupBox6", nullptr, nullptr, 293, 80, 16, 20, true, N, false, Font::Window, V21},
    {"FR_5_RButton", "TeGroupBox6", nullptr, nullptr, 293, 96, 16, 20, true, N, false, Font::Window, V21},
    {"AL_1_RButton", "TeGroupBox6", nullptr, nullptr, 343, 24, 16, 20, true, N, false, Font::Window, V21},
    {"AL_2_RButton", "TeGroupBox6", nullptr, nullptr, 343, 40, 16, 20, true, N, false, Font::Window, V21},
    {"AL_3_RButton", "TeGroupBox6", nullptr, nullptr, 343, 64, 16, 20, true, N, false, Font::Window, V21},
    {"AL_4_RButton", "TeGroupBox6", nullptr, nullptr, 343, 80, 16, 20, true, N, false, Font::Window, V21},
    {"AL_5_RButton", "TeGroupBox6", nullptr, nullptr, 343, 96, 16, 20, true, N, false, Font::Window, V21},
    {"FR_1_RButton", "TeGroupBox6", nullptr, nullptr, 277, 16, 16, 20, true, N, false, Font::Window, V104},
    {"FR_2_RButton", "TeGroupBox6", nullptr, nullptr, 277, 32, 16, 20, true, N, false, Font::Window, V104},
    {"FR_3_RButton", "TeGroupBox6", nullptr, nullptr, 277, 56, 16, 20, true, N, false, Font::Window, V104},
    {"FR_4_RButton", "TeGroupBox6", nullptr, nullptr, 277, 72, 16, 20, true, N, false, Font::Window, V104},
    {"FR_5_RButton", "TeGroupBox6", nullptr, nullptr, 277, 88, 16, 20, true, N, false, Font::Window, V104},
    {"AL_1_RButton", "TeGroupBox6", nullptr, nullptr, 327, 16, 16, 20, true, N, false, Font::Window, V104},
    {"AL_2_RButton", "TeGroupBox6", nullptr, nullptr, 327, 32, 16, 20, true, N, false, Font::Window, V104},
    {"AL_3_RButton", "TeGroupBox6", nullptr, nullptr, 327, 56, 16, 20, true, N, false, Font::Window, V104},
    {"AL_4_RButton", "TeGroupBox6", nullptr, nullptr, 327, 72, 16, 20, true, N, false, Font::Window, V104},
    {"AL_5_RButton", "TeGroupBox6", nullptr, nullptr, 327, 88, 16, 20, true, N, false, Font::Window, V104},
    // КОНФИГ.-1 (edition 1.04: КОНФИГ.-3).
    // The grids as wide as their columns once set up, the tool bar as the node grid.
    {"NodesGrid",   "TeTabSheet12", nullptr, nullptr, 16, 32, 358, 360, true, N, false, Font::Window, Both},
    {"ZoneGrid",    "TeTabSheet12", nullptr, nullptr, 400, 32, 434, 360, true, N, false, Font::Window, Both},
    {"TeToolBar1",  "TeTabSheet12", nullptr, nullptr, 16, 2, 358, 27, true, N, false, Font::Window, Both},
    {"Load_ButtA",  "TeToolBar1", nullptr, "Считать конфиг из пульта", N, N, N, N, true, N, false, Font::Window, Both},
    {"Load_ButtB",  "TeToolBar1", nullptr, "Считать конфиг из файла",  N, N, N, N, true, N, false, Font::Window, Both},
    {"Up_Butt",     "TeToolBar1", nullptr, "Сдвинуть вверх",           N, N, N, N, true, N, false, Font::Window, Both},
    {"Down_Butt",   "TeToolBar1", nullptr, "Сдвинуть вниз",            N, N, N, N, true, N, false, Font::Window, Both},
    {"Del_Butt",    "TeToolBar1", nullptr, "Удалить",                  N, N, N, N, true, N, false, Font::Window, Both},
    {"Add_Butt_00", "TeToolBar1", nullptr, "Добавить",                 N, N, N, N, false, N, false, Font::Window, Both},
    {"Save_ButtA",  "TeToolBar1", nullptr, "Сохранить конфиг в пульт", N, N, N, N, true, N, false, Font::Window, Both},
    {"Save_ButtB",  "TeToolBar1", nullptr, "Сохранить конфиг в файл",  N, N, N, N, true, N, false, Font::Window, Both},
    {"GroupGrid",   "TeTabSheet12", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"TypeBox",     "TeTabSheet12", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"NameEdit",    "TeTabSheet12", nullptr, nullptr, N, N, N, N, false, N, false, Font::Small, Both},
    {"AddrEdit",    "TeTabSheet12", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    // The device panel.
    {"ADD_Butt_01", "Add_Box", "КРИНТ-16И:/16",      "ID прибора = 0x01",     22, 16, 99, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_02", "Add_Box", "КРИНТ-16И:/8",       "ID прибора = 0x02",     22, 48, 99, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_03", "Add_Box", "КРИНТ-4И:/4",        "ID прибора = 0x08",     126, 16, 91, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_04", "Add_Box", "КРИНТ-4И:/2",        "ID прибора = 0x09",     126, 48, 91, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_05", "Add_Box", "КРИНТ-ППУ",          "ID прибора = 0x05",     222, 16, 123, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_06", "Add_Box", "КРИНТ-ППУ-ПК",       "ID прибора = 0x07",     222, 48, 123, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_07", "Add_Box", "ТЭФ-1И",             "ID модуля = 0x04",      350, 16, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_08", "Add_Box", "ТЭФ-2И",             "ID модуля = 0x03",      350, 48, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_09", "Add_Box", "ВЕРДА-А",            "ID оповещателя = 0x0E", 438, 16, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_10", "Add_Box", "ВЕРДА-З-А",          "ID оповещателя = 0x0F", 438, 48, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_11", "Add_Box", "КРИНТ-1И",           "ID прибора = 0x06",     22, 80, 99, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_12", "Add_Box", "КРИНТ - МА",         "ID модуля = 0x0D",      350, 80, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_13", "Add_Box", "КРИНТ - МИ",         "ID модуля = 0x0C",      438, 80, 83, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_14", "Add_Box", "ОНДИР-Exd",          "ID извещателя = 0x10",  126, 80, 91, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_15", "Add_Box", "КРИНТ-ППУ(-ПК) V.2", "ID прибора = 0x11",     222, 80, 123, 25, true, N, false, Font::Window, Both},
    {"ADD_Butt_16", "Add_Box", "КРИНТ-1И V.2",       "ID устройства = 0x12",  624, 16, 113, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_17", "Add_Box", "ТЭФ-1И V.2",         "ID модуля = 0x13",      528, 16, 89, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_18", "Add_Box", "ТЭФ-2И V.2",         "ID модуля = 0x14",      528, 48, 89, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_19", "Add_Box", "ТЭФ-3И V.2",         "ID модуля = 0x15",      528, 80, 89, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_20", "Add_Box", "КРИНТ-16И:/16 V.2",  "ID прибора = 0x16",     624, 48, 113, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_21", "Add_Box", "КРИНТ-16И:/8 V.2",   "ID прибора = 0x17",     624, 80, 113, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_22", "Add_Box", "КРИНТ - МИ V.2",     "ID модуля = 0x18",      743, 16, 98, 25, true, N, false, Font::Window, V21},
    {"ADD_Butt_16", "Add_Box", "КРИНТ-1И V.2",       "ID устройства = 0x12",  632, 16, 113, 25, true, N, false, Font::Window, V104},
    {"ADD_Butt_17", "Add_Box", "ТЭФ-1И V.2",         "ID модуля = 0x13",      536, 16, 89, 25, true, N, false, Font::Window, V104},
    {"ADD_Butt_18", "Add_Box", "ТЭФ-2И V.2",         "ID модуля = 0x14",      536, 48, 89, 25, true, N, false, Font::Window, V104},
    {"ADD_Butt_19", "Add_Box", "ТЭФ-3И V.2",         "ID модуля = 0x15",      536, 80, 89, 25, true, N, false, Font::Window, V104},
    {"ADD_Butt_20", "Add_Box", "КРИНТ-16И:/16 V.2",  "ID прибора = 0x16",     632, 48, 113, 25, true, N, false, Font::Window, V104},
    {"ADD_Butt_21", "Add_Box", "КРИНТ-16И:/8 V.2",   "ID прибора = 0x17",     632, 80, 113, 25, true, N, false, Font::Window, V104},
    // КОНФИГ.-2 (edition 1.04: КОНФИГ.-4).
    {"AutoGrid",     "TeTabSheet4", nullptr, nullptr, N, N, N, N, true, N, false, Font::Window, Both},
    {"AutoNodeGrid", "TeTabSheet4", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"AutoZoneGrid", "TeTabSheet4", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"EventBox",     "TeTabSheet4", nullptr, nullptr, N, N, N, N, false, N, false, Font::Window, Both},
    {"AddAuto_Butt", "TeTabSheet4", nullptr, "Добавить", N, N, N, N, true, N, false, Font::Window, Both},
    {"DelAuto_Butt", "TeTabSheet4", nullptr, "Удалить",  N, N, N, N, true, N, false, Font::Window, Both},
};
// clang-format on

// Settings the tables give beyond place and caption, each read from the property that holds it.
struct Setting {
    // The control's object name, found the same way as a table row's.
    const char* name;
    // Read through QObject::property and compared as an int, so enum settings such as QFrame::Box
    // or Qt::RightToLeft compare by their numeric value.
    const char* property;
    int value;
    In edition;
};

// The relay-list rows belong to edition 2.1 alone, and the output-logic group's caption margin
// differs between the editions.
const Setting Settings[] = {
    {"TeSComboBox2", "maxVisibleItems", 5, Both}, // the clock lists drop 5 rows
    {"TeSComboBox3", "maxVisibleItems", 5, Both},
    {"TeSComboBox4", "maxVisibleItems", 5, Both},
    {"TeSComboBox5", "maxVisibleItems", 5, Both},
    {"TeSComboBox6", "maxVisibleItems", 5, Both},
    {"TeSComboBox7", "maxVisibleItems", 5, Both},
    {"EventBox", "maxVisibleItems", 10, Both},
    {"CB_RL1", "maxVisibleItems", 10, V21},
    {"CB_RL6", "maxVisibleItems", 10, V21},
    {"TypeBox", "itemHeight", 16, Both},
    {"TypeBox", "frameShape", QFrame::Box, Both}, // flat
    {"TypeBox", "frameShadow", QFrame::Plain, Both},
    {"AddrEdit", "layoutDirection", Qt::RightToLeft, Both}, // its spin buttons on its left
    {"TeGroupBox5", "captionMargin", 12, Both},
    {"TeGroupBox2", "captionMargin", 12, Both},
    {"TeGroupBox10", "captionMargin", 12, Both},
    {"TeGroupBox3", "captionMargin", 12, Both},
    {"TeGroupBox4", "captionMargin", 12, Both},
    {"TeGroupBox7", "captionMargin", 12, V21},
    {"TeGroupBox6", "captionMargin", 10, V21},
    {"TeGroupBox6", "captionMargin", 20, V104},
    {"TePageControl1", "tabWidth", 100, Both},
};

// A row applies when it is for both editions or its edition matches: a V104 row only where
// Edition104 is true, and a V21 row only where it is false.
template <typename Row>
bool InThisEdition(const Row& row)
{
    return row.edition == Both || (row.edition == V104) == Edition104;
}

// The table literals are UTF-8 with Cyrillic in them, so they go through fromUtf8 rather than
// fromLatin1.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// A null object prints as "(none)", so a failure message can still say what was found.
std::string Name(const QObject* object)
{
    return object ? object->objectName().toStdString() : std::string("(none)");
}

class PlacementTest : public EngineTest {
protected:
    // findChild searches every descendant for any QObject, so rows for actions, menus and widgets
    // all go through this one lookup.
    QObject* Find(const char* name) const { return form->findChild<QObject*>(QString::fromLatin1(name)); }

    // The menu or tool bar that shows an item.
    static QWidget* Holder(const QAction* item)
    {
        // An action is associated with each object that shows it; the first of them that is a
        // widget is taken as its holder, and an action shown nowhere gives nullptr.
        const auto widgets = item->associatedObjects();
        for (QObject* holder : widgets)
            if (auto* widget = qobject_cast<QWidget*>(holder))
                return widget;
        return nullptr;
    }

    // The row's parent names the menu or bar that holds the item, and its caption and hint are
    // checked only where the row gives them.
    void CheckItem(const Placement& row, QAction* item) const
    {
        QWidget* holder = Holder(item);
        ASSERT_NE(holder, nullptr);
        // Only a menu gives each item its own geometry; on a tool bar or menu bar the item's own
        // visibility is used instead.
        const auto* menuHolder = qobject_cast<QMenu*>(holder);
        EXPECT_EQ(holder->objectName(), Text(row.parent));
        if (row.caption) {
            EXPECT_EQ(item->text(), Text(row.caption));
        }
        if (row.hint) {
            EXPECT_EQ(item->toolTip(), Text(row.hint));
        }
        // A menu item is shown when the menu gives it a place; a collapsed separator has none.
        const bool shown = menuHolder ? !menuHolder->actionGeometry(item).isEmpty() : item->isVisible();
        EXPECT_EQ(shown, row.shown);
    }

    // Left and top are compared with pos(), relative to the parent widget, except for rows with an
    // empty parent, whose position is mapped into the window.
    void CheckWidget(const Placement& row, QWidget* widget) const
    {
        QWidget* parent = widget->parentWidget();
        // A page stands in the page control's stack of pages.
        if (auto* pages = qobject_cast<QTabWidget*>(parent->parentWidget()); pages && pages->indexOf(widget) >= 0) {
            CheckPage(row, pages, widget);
            return;
        }
        QPoint at = widget->pos();
        // An empty parent means the window's client area, so the position is mapped up to the form
        // instead of taken from the parent.
        if (*row.parent == '\0') {
            at = widget->mapTo(form.get(), QPoint(0, 0));
        } else {
            // The parent is compared by object name, so a control under the wrong group fails even
            // if it stands at the right pixels.
            EXPECT_EQ(Name(parent), row.parent);
        }
        if (row.left != NotGiven) {
            EXPECT_EQ(at.x(), row.left);
        }
        if (row.top != NotGiven) {
            EXPECT_EQ(at.y(), row.top);
        }
        if (row.width != NotGiven) {
            // An auto-sized label's width follows font measurement, so it may differ from the
            // tables by one pixel; every other width must match exactly.
            EXPECT_NEAR(widget->width(), row.width, row.autoSized ? 1 : 0);
        }
        if (row.height != NotGiven) {
            EXPECT_EQ(widget->height(), row.height);
        }
        // isHidden reflects only the control's own hidden flag, so a control on a page that is not
        // current still counts as shown.
        EXPECT_EQ(!widget->isHidden(), row.shown);
        if (row.caption) {
            // Caption gives an empty string for types it does not know, so a caption given for
            // such a control can only match "".
            EXPECT_EQ(Caption(widget), Text(row.caption));
        }
        if (row.hint) {
            EXPECT_EQ(widget->toolTip(), Text(row.hint));
        }
        // An empty caption, such as TeLabel68's, has nothing to clip and skips the fit check.
        if (row.caption && *row.caption) {
            EXPECT_LE(CaptionWidth(widget), Room(widget)) << "the caption is clipped";
        }
        CheckFont(row.font, widget->font());
    }

    // QFontInfo gives the font as resolved on this system, so bold, pitch and pixel size are what
    // is drawn rather than what was requested; Window instead compares the requested font, which
    // must equal the form's exactly.
    void CheckFont(Font kind, const QFont& font) const
    {
        const QFontInfo shown(font);
        const QFontInfo window(form->font());
        switch (kind) {
        case Font::Window: EXPECT_EQ(font, form->font()) << "one font for the window"; break;
        case Font::Bold:
            EXPECT_TRUE(shown.bold() && shown.fixedPitch());
            EXPECT_EQ(shown.pixelSize(), window.pixelSize());
            break;
        case Font::Pane: EXPECT_TRUE(shown.fixedPitch()); break;
        case Font::Small:
            EXPECT_EQ(shown.family(), window.family());
            EXPECT_LT(shown.pixelSize(), window.pixelSize());
            break;
        }
    }

    // A page is checked through its tab: its index must be its place among the tabs, the tab
    // exactly the row's width, and its caption plus the style's horizontal tab padding must fit
    // inside that width.
    static void CheckPage(const Placement& row, QTabWidget* pages, QWidget* page)
    {
        const int index = pages->indexOf(page);
        EXPECT_EQ(index, row.tabOrder);
        EXPECT_EQ(pages->tabText(index), Text(row.caption));
        const QTabBar* tabs = pages->tabBar();
        EXPECT_EQ(tabs->tabRect(index).width(), row.width);
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        EXPECT_LE(tabs->fontMetrics().horizontalAdvance(pages->tabText(index)) + space, row.width);
    }

    // The caption is a label's text, a button's text or a group box's title; any other control has
    // none.
    static QString Caption(const QWidget* widget)
    {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            return label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            return button->text();
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            return box->title();
        return {};
    }

    // The width the caption takes when drawn, and the width the control gives it.
    static int CaptionWidth(const QWidget* widget)
    {
        QString text = Caption(widget);
        text.remove(QLatin1Char('&')); // a mnemonic's marker is not drawn
        return widget->fontMetrics().horizontalAdvance(text);
    }
    // A group box's room runs from its caption's left edge to its right side; a push button's is
    // the style's contents rect minus any icon and a 4-pixel gap after it; any other control's is
    // its contents rect.
    static int Room(QWidget* widget)
    {
        if (const auto* box = qobject_cast<const GroupBox*>(widget))
            return widget->width() - box->CaptionRect().left();
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            // The option is filled from the button itself, so the style computes the contents rect
            // for this exact text, icon and size.
            return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - icon;
        }
        return widget->contentsRect().width();
    }
};

// The window is shown first, so positions, tab widths and menu item places come from real layout.
TEST_F(PlacementTest, EveryControlOfThePlacementTables)
{
    form->show();                                                // laid out as the engineer sees it
    // std::map keeps each parent's orders sorted, so reading them back gives the controls in tab
    // order; a second row with the same parent and order would replace the first.
    std::map<std::string, std::map<int, std::string>> tabOrders; // parent: order: control
    for (const Placement& row : Table) {
        if (!InThisEdition(row))
            continue;
        // Every failure below is tagged with the row's name.
        SCOPED_TRACE(row.name);
        QObject* control = Find(row.name);
        // A missing control stops the whole test, since none of the later checks could be read.
        ASSERT_NE(control, nullptr) << "no control " << row.name;
        // A menu appears in its parent menu through its menuAction, so it is checked as an item of
        // that menu.
        if (auto* item = qobject_cast<QAction*>(control))
            CheckItem(row, item);
        else if (auto* menu = qobject_cast<QMenu*>(control))
            CheckItem(row, menu->menuAction());
        else
            CheckWidget(row, qobject_cast<QWidget*>(control));
        // Pages are left out, because their tabOrder is their index among the tabs, which
        // CheckPage has already checked.
        if (row.tabOrder != NotGiven && std::string(row.parent) != "TePageControl1")
            tabOrders[row.parent][row.tabOrder] = row.name;
    }

    // The tab key walks through the controls of a page in the order the tables give: each of
    // them entered once, in turn.
    for (const auto& [parentName, order] : tabOrders) {
        SCOPED_TRACE(parentName);
        auto* parent = qobject_cast<QWidget*>(Find(parentName.c_str()));
        // The expected list is the parent's controls in the order of their tabOrder numbers.
        std::vector<std::string> expected;
        for (const auto& [place, name] : order)
            expected.push_back(name);
        std::vector<std::string> walked;
        // The focus chain is circular, so walking from the parent's successor until the parent
        // comes round again visits every widget once.
        for (QWidget* w = parent->nextInFocusChain(); w != parent; w = w->nextInFocusChain()) {
            // Widgets that the tab key skips, and widgets outside this parent, are passed over.
            if (!(w->focusPolicy() & Qt::TabFocus) || !parent->isAncestorOf(w))
                continue;
            // A focusable widget inside a group or a compound control is counted as the direct
            // child of the parent that holds it, and repeated visits in a row collapse into one,
            // so a child entered again later appears twice and fails. In edition 2.1 the walk of
            // TeTabSheet3 must give TeGroupBox2, TeGroupBox10, TeGroupBox3, TeGroupBox4,
            // QueryA_Butt, TeGroupBox5.
            QWidget* child = w;
            while (child->parentWidget() != parent)
                child = child->parentWidget();
            if (walked.empty() || walked.back() != Name(child))
                walked.push_back(Name(child));
        }
        EXPECT_EQ(walked, expected);
    }
}

// The word's centre is the caption's left edge plus the advance of the title up to the word's
// first occurrence, plus half the word's own width; it must fall within the first radio of that
// column.
TEST_F(PlacementTest, OutputLogicTitleStandsOverItsRadioColumns)
{
    const auto* box = form->findChild<GroupBox*>(QStringLiteral("TeGroupBox6"));
    ASSERT_NE(box, nullptr);
    const QFontMetrics metrics = box->fontMetrics();
    const QString title = box->title();
    const std::pair<const char*, const char*> columns[] = {{"ПОЖАР", "FR_1_RButton"}, {"ТРЕВОГА", "AL_1_RButton"}};
    for (const auto& [word, radio] : columns) {
        const QString heading = Text(word);
        const int centre = box->CaptionRect().left() + metrics.horizontalAdvance(title.left(title.indexOf(heading)))
                           + metrics.horizontalAdvance(heading) / 2;
        const QWidget* column = box->findChild<QWidget*>(QString::fromLatin1(radio));
        // The centre must lie from the radio's left edge up to, but not including, its right end.
        EXPECT_GE(centre, column->x()) << word;
        EXPECT_LT(centre, column->x() + column->width()) << word;
    }
}

TEST_F(PlacementTest, HeadingsAndFixedTextsOfTheGridsFitTheirColumns)
{
    // Row 0 of each grid holds its headings; each must fit its column with two pixels to spare.
    for (StringGrid* grid : form->findChildren<StringGrid*>()) {
        SCOPED_TRACE(Name(grid));
        for (int col = 0; col < grid->ColCount(); ++col)
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(grid->Cell(col, 0)), grid->ColWidth(col) - 2) << col;
    }
    // The group list's own texts, in the widths its set-up gives its columns.
    auto* groups = form->findChild<StringGrid*>(QStringLiteral("GroupGrid"));
    // 80 is the column width the group list's set-up gives, less the same two pixels.
    for (const char* text : {"№ ГРУППЫ", "<не в группе>"})
        EXPECT_LE(groups->fontMetrics().horizontalAdvance(Text(text)), 80 - 2) << text;
}

// A property the control does not have reads as an invalid QVariant, whose toInt is 0, so a
// misspelt property fails every row whose value is not 0.
TEST_F(PlacementTest, SettingsOfTheTables)
{
    for (const Setting& row : Settings) {
        if (!InThisEdition(row))
            continue;
        const QObject* control = Find(row.name);
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(control->property(row.property).toInt(), row.value) << row.name << " " << row.property;
    }
}

TEST_F(PlacementTest, ControlsOfAGroupStandInsideItsFrame)
{
    // The forms place a group's controls from its top-left corner, the frame's top line running
    // through the middle of the caption's line.
    form->show();
    const QList<GroupBox*> boxes = form->findChildren<GroupBox*>();
    // At least eight group boxes must be found, so if the groups stop being GroupBox objects the
    // test fails instead of passing with nothing checked.
    EXPECT_GE(boxes.size(), 8);
    for (GroupBox* box : boxes) {
        SCOPED_TRACE(Name(box));
        const QRect frame = box->FrameRect();
        const QRect caption = box->CaptionRect();
        // The caption rect starts at the box's top, and the frame's top line lies within a pixel
        // of the caption's vertical centre.
        EXPECT_EQ(caption.top(), 0);
        EXPECT_NEAR(frame.top(), caption.center().y(), 1);
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Each direct child must lie inside the frame with a pixel to spare on every side, so
            // none of them covers the frame's line.
            EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(child->geometry())) << Name(child);
        }
        // Drawn where it is said to be: the line on the frame's top row, broken by the caption.
        const QImage drawn = box->grab().toImage();
        // The drawn image is probed on the frame's top row and on the row just above it.
        const auto line = [&drawn, &frame](int x) { return drawn.pixelColor(x, frame.top()); };
        const auto above = [&drawn, &frame](int x) { return drawn.pixelColor(x, frame.top() - 1); };
        // Near the right end the line must be drawn, so its pixel differs from the one above it.
        EXPECT_NE(line(frame.right() - 4), above(frame.right() - 4));
        // A title that starts with a space must break the line just right of the caption's left
        // edge, where the pixel matches the row above.
        if (box->title().startsWith(u' ')) {
            EXPECT_EQ(line(caption.left() + 1), above(caption.left() + 1));
        }
    }
}

TEST_F(PlacementTest, PopUpMenusInTheWindowsFont)
{
    // A pop-up menu is a window of its own and takes no font from the window it opens over.
    std::vector<std::unique_ptr<QMenu>> contextMenus;
    // createStandardContextMenu returns a new menu that the caller owns; the unique_ptrs delete
    // both menus when the test ends.
    contextMenus.emplace_back(form->TeMemo1->createStandardContextMenu());
    contextMenus.emplace_back(form->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->createStandardContextMenu());
    std::vector<QMenu*> menus;
    for (QMenu* menu : form->findChildren<QMenu*>())
        menus.push_back(menu); // the menu bar's drop-downs
    for (const auto& menu : contextMenus)
        menus.push_back(menu.get());
    // At least six menus must be found, so the loop cannot pass by checking next to nothing.
    EXPECT_GE(menus.size(), 6u);
    for (QMenu* menu : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        // Each menu must be a window of its own, which is why its font has to be checked apart
        // from the form's.
        EXPECT_TRUE(menu->isWindow());
        // Polishing applies style and font as popping up would, without showing the menu.
        menu->ensurePolished(); // as it pops up
        // The fonts are compared through toString, so family, size, weight and the other
        // attributes must all agree.
        EXPECT_EQ(menu->font().toString(), form->font().toString());
    }
}

TEST_F(PlacementTest, DevicePanelCoversTheLogPane)
{
    form->show();
    form->TePageControl1->setCurrentWidget(form->TeTabSheet12); // shows the panel over the panes
    // A line of 120 '#' characters gives the log pane text that would show through any part of the
    // panel that is not painted.
    form->TeMemo1->Add(QString(120, QLatin1Char('#')));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Add_Box->isVisible());
    // The window's image holds what is really on screen; the panel's own grab is what it paints
    // alone, with nothing behind it.
    const QImage shown = form->grab().toImage();
    const QImage panel = form->Add_Box->grab().toImage(); // the panel alone, on its own background
    // The gap between the first two columns of buttons, from the panel's top edge to its bottom.
    const QWidget* left = form->Add_Box->findChild<QWidget*>(QStringLiteral("ADD_Butt_01"));
    const QWidget* right = form->Add_Box->findChild<QWidget*>(QStringLiteral("ADD_Butt_03"));
    // With ADD_Butt_01 at 22 and 99 wide, its right() is 120, and ADD_Butt_03 starts at 126, so x
    // = (120 + 126) / 2 = 123, a column that is only the panel's background.
    const int x = (left->geometry().right() + right->x()) / 2;
    for (int y = 0; y < form->Add_Box->height(); ++y) {
        // Each point of the column is mapped into window coordinates to find the same pixel in the
        // window's image.
        const QPoint at = form->Add_Box->mapTo(form.get(), QPoint(x, y));
        // Every pixel of that column in the window must equal the panel drawn alone, so none of
        // the log's text shows through the gap.
        ASSERT_EQ(shown.pixelColor(at), panel.pixelColor(x, y)) << y;
    }
}

} // namespace
