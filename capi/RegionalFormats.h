#pragma once
// The user's regional formats read from a Qt locale: the process's own (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG) for the component, any other for tests.
#include <QLocale>

#include "core/Regional.h"

namespace kg::capi {

RegionalFormat regionalFormatOf(const QLocale& locale);
// Takes the process's locale into the environment in use once, before the first object is made.
void useSystemRegionalFormat();

}  // namespace kg::capi
