#pragma once
// The automation rule table: row i is Data::AutoAct[i] (activator) with Data::AutoExe[i]
// (executor), Data::AutoCount rows, Data::AutoRow selected. Rows name their zones by zone id, so
// every change of the node table is followed by one of the fix-ups below.
#include "ModelResult.h"
#include "Records.h"

#include <QString>

#include <cstdint>
#include <functional>

constexpr std::uint16_t NoZone = 0xFFFF;
constexpr std::uint8_t NotChosen = 255; // code, zone type and node address of an empty side
constexpr int CaptionWidth = 24;

// What the automation page lends the rule table. Until the page sets them the table works on
// its own: no picker is open and there is nothing to redraw.
struct AutoPageHooks {
    // The node picker is shown: the user is picking a zone, and the row operations wait.
    std::function<bool()> NodePickerShown;
    // After a change of the node table: hide both pickers and the event list, and redraw the
    // rule grid with the given row selected.
    std::function<void(int row)> ClosePickersAndShow;
    // Redraw the rule grid with the given row selected (after a configuration image is built or
    // parsed).
    std::function<void(int row)> ShowAutoGrid;
};
inline AutoPageHooks AutoPage;

// The rows in use; never more than the table holds, whatever AutoCount says.
int RulesInUse();

// Finds the zone with this id in table order; sets Data::FoundNode and Data::FoundZone (both 0
// when there is none). OpDone when found, OpRefused when not.
std::uint8_t FindZoneById(std::uint16_t id);

// Caption of a rule side naming zone id: "  0012: " and the zone's name, at most 24 characters.
QString ZoneCaption(std::uint16_t id, const QString& zoneName);

// Row operations of the page's buttons; refused while the node picker is shown and at the ends
// of the table. The caller redraws at Data::AutoRow.
std::uint8_t AddAutoRow(); // an empty row after the selected one, then selected
std::uint8_t DeleteAutoRow();
std::uint8_t MoveAutoRowUp();
std::uint8_t MoveAutoRowDown();

// Remake the caption of one side of row from its zone id; a caption whose id names no zone
// keeps its text.
void SetActivatorCaption(int row);
void SetExecutorCaption(int row);

// An empty side: no zone ("  -?"), no zone type, no code. An empty executor also has no node
// address (NotChosen).
AutoRecord EmptySide();

// A row is complete when both sides name a zone and carry a code; only complete rows are stored
// in the configuration image.
bool RowComplete(int row);

// Remove the rows that lack a zone, or an event or command, keeping the others in order.
void DropRowsWithoutZone();
void DropRowsWithoutAction();

// Bring the rows along after the node table changed and the zones were renumbered. Each ends
// with row 0 selected and the page's ClosePickersAndShow hook, except that the exchange does
// nothing (and returns OpRefused) when there are no rows.
// Delete: first is the old id of the deleted node's first zone, count its zone count; rows on
// its zones are removed.
std::uint8_t FixRowsAfterNodeDelete(int first, std::uint8_t count);
// Insert: first is the old id of the first zone that now follows the new node (NoZone when
// none follows), count the new node's zone count.
std::uint8_t FixRowsAfterNodeInsert(int first, std::uint8_t count);
// Exchange: later is the index of the later node of the exchanged pair.
std::uint8_t FixRowsAfterNodeSwap(int later);

// Gives every rule's executor the bus address that its zone's node has now: the panel sends the
// rule's frames to that address, and reading them back finds the executor by it.
void FollowExecutorNodes();
