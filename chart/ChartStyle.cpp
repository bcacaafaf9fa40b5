/*
 * Reads and writes the chart style keys through the host's settings object, calling it late-bound
 * by member name. Before each read or write it fetches the owner text from the application
 * services. Stored style names map to chart types by an exact match.
 */
#include "chart/ChartStyle.h"

#include "core/Dispatch.h"
#include "core/ValueConversion.h"

namespace kg::chartstyle {

namespace {
Variant ownerOf(const Variant& appServices)
{
    // GetSettingsOwner answers into its argument list, so the owner is read back from the slot
    // that went in as an empty string.
    Args owner{Variant(std::string())};
    call(appServices, "GetSettingsOwner", owner);
    return owner[0];
}
}  // namespace

std::optional<control::ChartType> typeOfName(const std::string& name)
{
    for (const StyleName& s : kStyleNames)
        if (name == s.name) return s.type;
    return std::nullopt;
}

std::string read(const Variant& appServices, const Variant& settings, Key key)
{
    const KeyInfo& k = infoOf(key);
    // Section, key name, default, owner, then an empty fifth slot that ReadSetting fills with the
    // stored text, read back as args[4].
    Args args{Variant(kSection), Variant(k.name), Variant(k.defaultValue), ownerOf(appServices),
              Variant(std::string())};
    call(settings, "ReadSetting", args);
    return toText(args[4]);
}

void write(const Variant& appServices, const Variant& settings, Key key, const std::string& value)
{
    writeAs(settings, ownerOf(appServices), key, value);
}

void writeAs(const Variant& settings, const Variant& owner, Key key, const std::string& value)
{
    Args args{Variant(kSection), Variant(infoOf(key).name), Variant(value), owner, Variant()};
    call(settings, "WriteSetting", args);
}

}  // namespace kg::chartstyle
