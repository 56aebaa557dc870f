/*
 * Answers the scripts' box questions by turning a selection of boxes into world rectangles,
 * walking the battle's update list and testing each accepted candidate's rectangles against them.
 * The one-shot natives start at the head of the list on every call. The checker object keeps its
 * list index, source rectangles and last hit between calls, so repeated checks move on to further
 * objects. Both go through the same scan and therefore share the target filter and the overlap
 * rule. A checker needs SetPlayer before Check can find anything. The remaining natives read or
 * change box and hit values of the current object.
 */
#include "chara/natives/box_check_natives.h"

#include <algorithm>
#include <string_view>

#include "chara/natives/script_current.h"
#include "chara/objects/update_list.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::CCharaPosition;
using BtlMvFunc::CCharaRect;
using BtlSqCoreFunc::CCharaData;
using BtlSqEffObject::CBtlSqCheckRect;

namespace {

// Target bits that may be added up: 3 accepts enemy fighters and enemy objects. The last bit only
// takes candidates away, so 16 alone accepts nobody.
enum CheckTarget : int32_t {
    kEnemyFighters = 1,
    kEnemyObjects = 2,
    kFriendFighters = 4,
    kFriendObjects = 8,
    kWithoutBoxlessObjects = 16,
};

// These values index both the name list in EffReadBoxSelection and the window table in
// EffBoxQuery_Open, and Selects tests the range from first to last. A new type has to be added in
// all of these places.
enum BoxType : int32_t {
    kBoxPush = 0,
    kBoxHurt = 1,
    kBoxOther = 2,
    kBoxAttack = 3,
};

enum RectQueryFlag : int32_t {
    kRectTool = 1,
    kRectOffset = 2,
    kRectNoMukiChange = 4,
};

// Covers the two narrower masks below. It is tested for a common bit, not for equality, so an
// object with just 0x200 set already counts as boxless for the filter.
constexpr uint32_t kExistNoBoxes = 0xF00;
constexpr uint32_t kExistNoHurtBoxes = 0x200;
constexpr uint32_t kExistNoAttackBoxes = 0x400;
constexpr int32_t kAttackHitCounter = 4;  // the word of startCorrect that counts attack hits

// The world rectangles of the boxes of an opened query that exist, in box
// order.
std::vector<ContactRect> WorldRects(const BoxQuery& query) {
    std::vector<ContactRect> rects;
    for (int32_t i = 0; i < query.count; ++i) {
        ContactRect rect;
        // Missing boxes are skipped, so the result can be shorter than the query's count and a
        // position in it is not a box number.
        if (!BoxQuery_GetScaled(query, i, rect, true)) continue;
        BoxQuery_ToWorld(query, rect);
        rects.push_back(rect);
    }
    return rects;
}

// The result of the open call can be ignored because a refused selection leaves a query with count
// 0, which yields an empty list.
std::vector<ContactRect> WorldRects(const CHARA_DATA& object, const EffBoxSelection& selection) {
    BoxQuery query;
    EffBoxQuery_Open(query, object, selection);
    return WorldRects(query);
}

// The comparisons are strict, so boxes that share only an edge do not overlap: one ending at right
// 10 misses one starting at left 10. The test relies on left not exceeding right and top not
// exceeding bottom.
bool Overlap(const ContactRect& a, const ContactRect& b) {
    return a.top < b.bottom && b.left < a.right && b.top < a.bottom && a.left < b.right;
}

// The first destination box of `candidate` that one of the source
// rectangles overlaps.
bool FindOverlap(const std::vector<ContactRect>& sources, const CHARA_DATA& candidate, const EffBoxSelection& dst,
                 ContactRect* hit) {
    // Built once per candidate, before the loops. Sources form the outer loop, so the box reported
    // belongs to the earliest source that touches anything, and it is the whole target box, not
    // the shared area.
    const std::vector<ContactRect> targets = WorldRects(candidate, dst);
    for (const ContactRect& source : sources)
        for (const ContactRect& target : targets)
            if (Overlap(source, target)) {
                if (hit) *hit = target;
                return true;
            }
    return false;
}

// Besides refusing an unset type, this keeps the table lookup in EffBoxQuery_Open within its four
// entries.
bool Selects(const EffBoxSelection& selection) { return selection.type >= kBoxPush && selection.type <= kBoxAttack; }

// Scans the update list from `index` for the first accepted object that the
// sources overlap; `index` ends past it (or at the list's end).
CHARA_DATA* Scan(const CHARA_DATA& checker, const std::vector<ContactRect>& sources, const EffBoxSelection& dst,
                 int32_t flags, int32_t& index, ContactRect* hit) {
    while (index < g_BtlCharaUpdateList.count) {
        // The index moves on before any test, so neither a refused candidate nor a hit is visited
        // again when the caller resumes with the same index.
        CHARA_DATA* candidate = BtlCharaUpdateList_LiveAt(index++);
        if (!candidate || !BoxCheck_Accepts(checker, *candidate, flags)) continue;
        if (FindOverlap(sources, *candidate, dst, hit)) return candidate;
    }
    return nullptr;
}

CHARA_DATA* FindFirst(const CHARA_DATA& checker, const EffBoxSelection& src, const EffBoxSelection& dst,
                      int32_t flags) {
    // Flags of 0 would accept no candidate, so the scan and the building of rectangles are
    // skipped.
    if (!Selects(src) || !Selects(dst) || flags == 0) return nullptr;
    int32_t index = 0;
    return Scan(checker, WorldRects(checker, src), dst, flags, index, nullptr);
}

CCharaData CheckKordex(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    EffBoxSelection src, dst;
    if (!EffReadBoxSelection(params.GetSlot("src"), src) || !EffReadBoxSelection(params.GetSlot("dst"), dst)) return {};
    // A script that gives no flags searches enemy fighters only; an explicit 0 finds nothing.
    return EffHandle(FindFirst(*object, src, dst, Sqrat_GetIntSlot(params, "flags", kEnemyFighters)));
}

// The selections of an array of selections; false when it is no array.
bool ReadSelections(const sqbind::Object& value, std::vector<EffBoxSelection>& out) {
    if (value.GetType() != OT_ARRAY) return false;
    SQ_ObjectArray array(value);
    const int32_t length = array.Length();
    for (int32_t i = 0; i < length; ++i) {
        sqbind::Object element;
        EffBoxSelection selection;
        // Elements that are not arrays themselves are dropped without failing the whole read. An
        // empty array is accepted too and simply leads to no hit.
        if (array.GetAt(element, i) && EffReadBoxSelection(element, selection)) out.push_back(selection);
    }
    return true;
}

// Each source selection takes the first object found with any destination
// selection; the object of the last source selection that found one wins.
CCharaData CheckKordex2(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    std::vector<EffBoxSelection> sources, targets;
    if (!ReadSelections(params.GetSlot("src"), sources) || !ReadSelections(params.GetSlot("dst"), targets)) return {};
    const int32_t flags = Sqrat_GetIntSlot(params, "flags", kEnemyFighters);
    CHARA_DATA* found = nullptr;
    for (const EffBoxSelection& src : sources)
        for (const EffBoxSelection& dst : targets)
            if (CHARA_DATA* hit = FindFirst(*object, src, dst, flags)) {
                found = hit;
                // Leaves only the destination loop. If the first source finds object A and the
                // second finds B, B is returned; if the second finds nothing, A stays. Each pair
                // scans the list from its start again.
                break;
            }
    return EffHandle(found);
}

// Reads "check" as type and start, with a fixed count of one box; type names are not looked up
// here. A missing object, table or array gives a default rectangle, while a box that cannot be had
// gives kSlotAbsent in the first field and 0 in the others.
CCharaRect GetKordexRect(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return {};
    int32_t check[2] = {-1, 0};
    if (!EffReadIntArray(params.GetSlot("check"), check, 2)) return {};
    CCharaRect result{kSlotAbsent, 0, 0, 0};
    const int32_t flags = Sqrat_GetIntSlot(params, "flags", 0);
    const bool turn = !(flags & kRectNoMukiChange);
    BoxQuery query;
    ContactRect box;
    if (!EffBoxQuery_Open(query, *object, {check[0], check[1], 1})) return result;
    // The offset bit is tested first, so flags 3 behave like 2. Offset gives the scaled box
    // without moving it into the world, tool gives the box from BoxQuery_Get, also unmoved, and
    // neither bit gives the scaled box in world coordinates.
    if (flags & kRectOffset) {
        if (!BoxQuery_GetScaled(query, 0, box, turn)) return result;
    } else if (flags & kRectTool) {
        if (!BoxQuery_Get(query, 0, box, turn)) return result;
    } else {
        if (!BoxQuery_GetScaled(query, 0, box, turn)) return result;
        BoxQuery_ToWorld(query, box);
    }
    return {box.left, box.top, box.right, box.bottom};
}

int32_t IsAttackRect() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !object->hasAttackBox || (object->existFlags & kExistNoAttackBoxes)) return 0;
    // Both 1 and 2 mean that an attack box exists; 2 adds that the attack serial timer is not 0.
    return object->attackSerialTimer != 0 ? 2 : 1;
}

int32_t IsKuraiRect() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object && object->hasHurtBox && !(object->existFlags & kExistNoHurtBoxes) ? 1 : 0;
}

int32_t AddAttackHitNum(int32_t n) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    int16_t& counter = object->startCorrect[kAttackHitCounter];
    // The sum is formed in 32 bits and held at 0 or above before it goes back into 16 bits: a
    // counter of 2 with n = -5 becomes 0, not -3.
    counter = int16_t(std::max(int32_t(counter) + n, 0));
    return counter;
}

void ClearAttackHitNum() {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) object->startCorrect[kAttackHitCounter] = 0;
}

CCharaPosition GetAttackHitPos() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? CCharaPosition{object->hitPosX, object->hitPosY} : CCharaPosition{};
}

}  // namespace

bool BoxCheck_Accepts(const CHARA_DATA& checker, const CHARA_DATA& candidate, int32_t flags) {
    if (&candidate == &checker) return false;
    if ((flags & kWithoutBoxlessObjects) && (candidate.existFlags & kExistNoBoxes)) return false;
    const bool friendly = candidate.side == checker.side;
    // Everything that is not a fighter is settled in this branch by the object bits alone. Types
    // below the first sub-character type are refused whatever the flags say.
    if (candidate.objectType != kObjectTypeFighter) {
        if (candidate.objectType < kObjectTypeSubCharaFirst) return false;
        return ((flags & kFriendObjects) && friendly) || ((flags & kEnemyObjects) && !friendly);
    }
    // Only fighters reach this point, so the owner's hit-check option hides a fighter on either
    // side but not other objects.
    const PLAYER_DATA* owner = candidate.GetOwnerPlayer();
    if (owner && (owner->playerFlags & kPlayerFlag_HitCheckOption)) return false;
    return ((flags & kFriendFighters) && friendly) || ((flags & kEnemyFighters) && !friendly);
}

bool EffReadBoxSelection(const sqbind::Object& value, EffBoxSelection& out) {
    if (value.GetType() != OT_ARRAY) return false;
    // Reset only once the value is known to be an array: a failed read leaves the caller's
    // selection as it was, and a successful one keeps nothing of the old selection. An unknown
    // type name leaves the type at its default.
    out = EffBoxSelection{};
    SQ_ObjectArray array(value);
    sqbind::Object type;
    if (array.GetAt(type, 0)) {
        static const char* const kNames[] = {"Kasanari", "Kurai", "Etc", "Attack"};
        if (type.GetType() == OT_INTEGER) out.type = int32_t(type.ToInt());
        if (type.GetType() == OT_STRING)
            for (int32_t i = 0; i < 4; ++i)
                if (std::string_view(type.ToString()) == kNames[i]) out.type = i;
    }
    // Element 0 is the type, handled above, so rest[0] is ignored. The presets are start 0 and a
    // count of one box.
    int32_t rest[3] = {0, 0, 1};
    EffReadIntArray(value, rest, 3);
    out.start = rest[1];
    out.count = rest[2];
    return true;
}

bool EffBoxQuery_Open(BoxQuery& query, const CHARA_DATA& object, const EffBoxSelection& selection) {
    static constexpr int32_t kWindowOfType[] = {0, kBoxWindowHurt, kBoxWindowOther, kBoxWindowAttack};
    BoxQuery_InitFrom(query, object);
    // Set before the type is tested, so a caller that ignores a false result loops over no boxes.
    query.count = 0;
    if (!Selects(selection)) return false;
    // A negative start counts as 0, as a start past the group does.
    BoxQuery_SetWindow(query, std::max(selection.start, 0), selection.count, kWindowOfType[selection.type]);
    return true;
}

namespace BtlSqEffObject {

// Player, selections, flags and the built source rectangles stay, so the same search can be run
// again from the head of the list.
void CBtlSqCheckRect::Reset() {
    hit_ = kBtlObjRefNone;
    nextIndex_ = 0;
}

// Keeps a reference instead of a pointer; Check resolves it on each call and answers 0 once it no
// longer resolves. Source rectangles that are already built stay in use until the next SetSrc.
void CBtlSqCheckRect::SetPlayer() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    player_ = BtlObjRef_Of(object);
    playerAction_ = object ? object->anim.action : -1;
    playerFrame_ = object ? object->anim.frame : -1;
}

void CBtlSqCheckRect::SetSrc(sqbind::Object selection) {
    // Only marks the rectangles as outdated; the next Check that passes its tests builds them. A
    // value that is not an array changes nothing.
    if (EffReadBoxSelection(selection, src_)) srcDirty_ = true;
}

// Needs no such mark, since destination rectangles are built anew for each candidate.
void CBtlSqCheckRect::SetDst(sqbind::Object selection) { EffReadBoxSelection(selection, dst_); }

int32_t CBtlSqCheckRect::Check() {
    // Cleared before any early return, so GetCharaData after a failed Check does not hand out the
    // previous hit.
    hit_ = kBtlObjRefNone;
    const CHARA_DATA* player = BtlObjRef_Resolve(player_);
    if (!player || !Selects(src_) || !Selects(dst_) || flags_ == 0) return 0;
    if (srcDirty_) {
        // The rectangles keep the player's place of this moment, read from
        // the frame it showed at SetPlayer.
        BoxQuery query;
        EffBoxQuery_Open(query, *player, src_);
        // Must follow the open call, which initializes the query from the object, and precede the
        // reading of the rectangles.
        BoxQuery_SetFrame(query, playerAction_, playerFrame_);
        srcRects_ = WorldRects(query);
        srcDirty_ = false;
    }
    // The scan advances the stored index: a hit at position 3 leaves 4, where the next call goes
    // on. After the end is reached, only Reset goes back to the start.
    const CHARA_DATA* found = Scan(*player, srcRects_, dst_, flags_, nextIndex_, &hitRect_);
    hit_ = BtlObjRef_Of(found);
    return found ? 1 : 0;
}

CCharaData CBtlSqCheckRect::GetCharaData() const { return EffHandle(BtlObjRef_Resolve(hit_)); }

}  // namespace BtlSqEffObject

void BoxCheckNatives_Bind(sqbind::Table& table) {
    table.Func("CheckKordex", CheckKordex)
        .Func("CheckKordex2", CheckKordex2)
        .Func("GetKordexRect", GetKordexRect)
        .Func("IsAttackRect", IsAttackRect)
        .Func("IsKuraiRect", IsKuraiRect)
        .Func("AddAttackHitNum", AddAttackHitNum)
        .Func("ClearAttackHitNum", ClearAttackHitNum)
        .Func("GetAttackHitPos", GetAttackHitPos);
    sqbind::Class<CBtlSqCheckRect> checker(table.GetVM());
    checker.Func("Reset", &CBtlSqCheckRect::Reset)
        .Func("SetPlayer", &CBtlSqCheckRect::SetPlayer)
        .Func("SetSrc", &CBtlSqCheckRect::SetSrc)
        .Func("SetDst", &CBtlSqCheckRect::SetDst)
        .Func("SetFlags", &CBtlSqCheckRect::SetFlags)
        .Func("Check", &CBtlSqCheckRect::Check)
        .Func("GetCharaData", &CBtlSqCheckRect::GetCharaData);
    table.Bind("CCheckRect", checker);
}
