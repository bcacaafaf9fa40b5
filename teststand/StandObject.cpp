/*
 * Implements the shared dispatch of the stand's objects: member lookup by name with an ASCII case
 * fold, member names for messages, and the route of a call to the subclass's run. invoke goes
 * straight to run when there is no plan, the call is not an assignment and the id is known.
 * Otherwise checkedInvoke rejects an unknown id, asks the plan, refuses assignments and then runs.
 * The argument readers turn Null, object and array arguments into errors naming the argument by
 * its 1-based position and member.
 */
#include "teststand/StandObject.h"

#include "core/ValueConversion.h"

namespace kg::teststand {

StandObject::StandObject(const char* kind, std::string name, std::vector<MemberInfo> members, FaultPlanRef faults)
    : kind_(kind), name_(std::move(name)), members_(std::move(members)), faults_(std::move(faults))
{
}

namespace {
// Folds only A to Z. Reaching the member's terminator early fails, and the member must end with
// the name, so "Row" does not match "Rows". "ROWS" matches "Rows" letter by letter after folding.
bool sameName(const char* member, std::string_view name)
{
    for (char c : name) {
        const char m = *member++;
        if (m == c) continue;
        const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        const char mFolded = m >= 'A' && m <= 'Z' ? static_cast<char>(m + ('a' - 'A')) : m;
        if (m == '\0' || folded != mFolded) return false;
    }
    return *member == '\0';
}
}  // namespace

DispId StandObject::idOfName(std::string_view name) const
{
    for (const MemberInfo& m : members_)
        if (sameName(m.name, name)) return m.id;
    // The message joins the object's name with the name as asked, not as listed.
    throw Error::memberNotFound(name_ + "." + std::string(name));
}

const char* StandObject::listedName(DispId id) const
{
    for (const MemberInfo& m : members_)
        if (m.id == id) return m.name;
    return nullptr;
}

std::vector<std::string> StandObject::operations() const
{
    std::vector<std::string> out;
    for (const MemberInfo& m : members_) out.push_back(std::string(kind_) + "." + m.name);
    return out;
}

std::string StandObject::where(DispId id) const
{
    const char* member = memberName(id);
    return name_ + "." + (member ? member : "?");
}

// A call with no plan to ask and nothing to refuse goes straight to the member: a grid is read
// cell by cell.
Variant StandObject::invoke(DispId id, uint16_t kind, Args& args)
{
    if (!plainCall(kind) || !memberName(id)) return checkedInvoke(id, kind, args);
    return run(id, args);
}

Variant StandObject::checkedInvoke(DispId id, uint16_t kind, Args& args)
{
    const char* member = memberName(id);
    // With no name to give, the message shows the raw dispatch id.
    if (!member) throw Error::memberNotFound(name_ + " (dispatch id " + std::to_string(id) + ")");
    // The plan is asked before the assignment check, so a planned failure fires even for a call
    // that would be refused.
    if (faults_) faults_->check(kind_, member);
    if (kind & (kPropertyPut | kPropertyPutRef))
        throw Error::invalidCall(name_ + "." + member + " cannot be assigned");
    return run(id, args);
}

namespace {
std::string argument(size_t i, const std::string& where)
{
    // Positions in messages count from 1, so index 0 reads "argument 1".
    return "argument " + std::to_string(i + 1) + " of " + where;
}
}  // namespace

std::string textArg(const Args& args, size_t i, const std::string& where)
{
    const Variant& v = args.at(i);
    if (v.isString()) return v.str();
    if (v.isNull()) throw Error::invalidUseOfNull(argument(i, where));
    if (v.isObject() || v.isArray())
        throw Error::typeMismatch(argument(i, where) + " is a " + typeName(v.type()) + ", not a text");
    // Any other type, numbers and dates included, is converted by toText.
    return toText(v);
}

int32_t longArg(const Args& args, size_t i, const std::string& where)
{
    const Variant& v = args.at(i);
    // Long and Integer are returned without conversion. Other types may fail in toLong.
    if (v.type() == VarType::Long) return v.longValue();
    if (v.type() == VarType::Integer) return v.integer();
    if (v.isNull()) throw Error::invalidUseOfNull(argument(i, where));
    if (v.isObject() || v.isArray())
        throw Error::typeMismatch(argument(i, where) + " is a " + typeName(v.type()) + ", not a number");
    try {
        return toLong(v);
    } catch (const Error& e) {
        // The number and source of the conversion error are kept. The argument and member are
        // appended to its description.
        throw Error(e.number(), e.description() + " (" + argument(i, where) + ")", e.source());
    }
}

}  // namespace kg::teststand
