/*
 * Wires the КОНФИГ.-1 page at setup. It looks up the page's widgets by object name, binds the tool
 * bar actions and sets the column layouts. It then routes each grid's select, draw and
 * double-click callbacks to TForm1 members, connects the editor signals and installs the NodePage
 * hooks. Every lambda captures the form by reference, so the form must outlive them all.
 * AddTeardown clears the hooks when the window goes.
 */
#include "NodePage.h"

#include "ConfigImage.h"
#include "FormControl.h"
#include "GridCells.h"
#include "TForm1.h"
#include "ToolActions.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

using CellHandler = void (TForm1::*)(int col, int row);
using DrawHandler = void (TForm1::*)(QPainter& p, int col, int row, const QRect& rect, bool selected);

void BindGrid(TForm1& form, StringGrid* grid, CellHandler select, DrawHandler draw, TForm1::Command dblClick)
{
    // The handler ignores the grid's bool& argument.
    grid->OnSelectCell = [&form, select](int col, int row, bool&) { (form.*select)(col, row); };
    grid->OnDrawCell = [&form, draw](QPainter& p, int col, int row, const QRect& rect, bool selected) {
        (form.*draw)(p, col, row, rect, selected);
    };
    grid->OnDblClick = [&form, dblClick] { (form.*dblClick)(); };
}

} // namespace

void SetUpNodePage(TForm1& form)
{
    form.TeTabSheet12 = FormControl<QWidget>(form, "TeTabSheet12");
    form.NodesGrid = FormControl<StringGrid>(form, "NodesGrid");
    form.ZoneGrid = FormControl<StringGrid>(form, "ZoneGrid");
    form.GroupGrid = FormControl<StringGrid>(form, "GroupGrid");
    form.NameEdit = FormControl<QLineEdit>(form, "NameEdit");
    form.AddrEdit = FormControl<SpinEdit>(form, "AddrEdit");
    form.TypeBox = FormControl<QListWidget>(form, "TypeBox");
    form.Up_Butt = BindToolAction(form, "Up_Butt", &TForm1::Up_ButtClick, QStyle::SP_TitleBarShadeButton);
    form.Down_Butt = BindToolAction(form, "Down_Butt", &TForm1::Down_ButtClick, QStyle::SP_TitleBarUnshadeButton);
    form.Del_Butt = BindToolAction(form, "Del_Butt", &TForm1::Del_ButtClick, QStyle::SP_DialogDiscardButton);
    form.Add_Butt_00 = BindToolAction(form, "Add_Butt_00", &TForm1::Add_Butt_00Click, QStyle::SP_FileDialogNewFolder);
    // "Добавить" hides at its own click: the button that would slide under the pointer is the
    // one writing the whole configuration to the panel.
    KeepPlaceWhenHidden(form.TeToolBar1, form.Add_Butt_00);
    SetUpDevicePanel(form);

    // The widths add up to 350 and 425 pixels before grid lines. The first node column keeps its
    // heading text because its heading is nullptr.
    FitColumns(form.NodesGrid, {{30, nullptr}, {130, "ТИП ПРИБОРА"}, {130, "НАЗВАНИЕ"}, {60, "АДРЕС"}}, 8);
    FitColumns(form.ZoneGrid, {{45, "№"}, {130, "НАЗВАНИЕ"}, {60, "ТИП"}, {80, "ГРУППА"}, {110, "УСЛ. № ЗОНЫ"}}, 9);
    // The tool bar's width follows the node grid, so FitColumns must run before this line.
    form.TeToolBar1->setFixedWidth(form.NodesGrid->width());

    BindGrid(form, form.NodesGrid, &TForm1::NodesGridSelectCell, &TForm1::NodesGridDrawCell,
             &TForm1::NodesGridDblClick);
    BindGrid(form, form.ZoneGrid, &TForm1::ZoneGridSelectCell, &TForm1::ZoneGridDrawCell, &TForm1::ZoneGridDblClick);
    BindGrid(form, form.GroupGrid, &TForm1::GroupGridSelectCell, &TForm1::GroupGridDrawCell,
             &TForm1::GroupGridDblClick);
    // Scrolling per item makes the scroll bar value a row index, matching the one-row steps in
    // ShowNodesGrid.
    form.NodesGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Every vertical scroll of the node grid hides the address editor.
    QObject::connect(form.NodesGrid->verticalScrollBar(), &QScrollBar::valueChanged, &form,
                     &TForm1::NodesGridTopLeftChanged);

    // Typing in the address editor is limited to three characters.
    form.AddrEdit->findChild<QLineEdit*>()->setMaxLength(3);
    QObject::connect(form.NameEdit, &QLineEdit::returnPressed, &form,
                     [&form] { form.NameEditKeyDown(Qt::Key_Return); });
    QObject::connect(form.AddrEdit, &SpinEdit::Change, &form, &TForm1::AddrEditChange);
    QObject::connect(form.AddrEdit, &SpinEdit::EnterPressed, &form, [&form] { form.AddrEditKeyDown(Qt::Key_Return); });
    QObject::connect(form.TypeBox, &QListWidget::itemClicked, &form,
                     [&form](QListWidgetItem* item) { form.TypeBoxClick(form.TypeBox->row(item)); });
    form.TimerX1.OnTimer = [&form] { form.TimerX1Timer(); };

    // The page's show and hide, told apart by the page left and the page come to.
    QObject::connect(form.TePageControl1, &QTabWidget::currentChanged, &form,
                     [&form, shown = form.TePageControl1->currentWidget() == form.TeTabSheet12](int) mutable {
                         // shown starts from the page that is current at setup. Hide runs only
                         // when leaving this page and Show only when arriving. A switch between
                         // two other pages calls neither.
                         const bool now = form.TePageControl1->currentWidget() == form.TeTabSheet12;
                         if (shown && !now)
                             form.TeTabSheet12Hide();
                         else if (!shown && now)
                             form.TeTabSheet12Show();
                         shown = now;
                     });

    // These hooks let code outside TForm1 close the editors, hide the group list and redraw the
    // node grids.
    NodePage.CloseEditors = [&form] { form.CloseCellEditors(); };
    NodePage.HideGroupGrid = [&form] { form.HideGroupGrid(); };
    NodePage.ShowNodesGrid = [&form] { form.ShowNodesGrid(); };
    form.AddTeardown([] { NodePage = {}; }); // the hooks call into this window: they go with it
}
