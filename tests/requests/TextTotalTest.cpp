// A total passed as text is read as the user's desktop reads a number, under its locale; a total
// that is no finite number fails the request; digits of other scripts are no number.
#include <QLocale>
#include <cmath>

#include "support/RequestFixture.h"

namespace kg {
namespace {

using TextTotals = test::RequestFixture;

TEST_F(TextTotals, FollowTheUsersNumberFormat)
{
    const struct {
        const char *name, *locale, *request, *total, *written;  // request: after GenerateChart_; written: after "Total = "
    } cases[] = {{"germanDollars", "de_DE", "HourlyGraph2", "1234,5", "$1234,50"},
                 {"germanGrouped", "de_DE", "YearlyRpt3", "1.234,5", "$1234,50"},
                 {"germanPlain", "de_DE", "HourlyGraph1", "1234,5", " 1234.5"},
                 {"germanWhole", "de_DE", "PropGraph2", "1234,5", "1235"},
                 {"frenchGrouped", "fr_FR", "HourlyGraph3", "1 234,5", "$1234,50"},
                 {"frenchNoNumber", "fr_FR", "HourlyGraph2", "n/a", "n/a"},
                 {"cDollars", "C", "HourlyGraph2", "1,234.5", "$1234.50"}};
    const std::string g = test::gridJson(1, 2, 16);
    setForm("{\"grid1\": " + g + ", \"grid2\": " + g + ", \"grid3\": " + g + "}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QLocale locale(QString::fromLatin1(c.locale));
        setRegionalFormat({locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(), "/"});
        ASSERT_EQ(request(findOperation(std::string("GenerateChart_") + c.request)->id, {Variant(2), Variant(c.total)}), 0)
            << lastError;
        const std::string header = chart1().header().text;
        EXPECT_EQ(header.substr(header.find("Total = ") + 8), c.written);
    }
}

// NaN and the infinities have no number text a reader could take for a total: each form fails
// with Overflow naming what the total is, instead of charting "Total = NaN".
TEST_F(TextTotals, NoFiniteNumberFailsTheRequest)
{
    const struct {
        const char *name, *request;
        double total;
        const char* said;
    } cases[] = {{"nanPlain", "HourlyGraph1", NAN, "the total is not a number (NaN)"},
                 {"infinityDollars", "HourlyGraph2", INFINITY, "the total is infinity"},
                 {"minusInfinityWhole", "PropGraph2", -INFINITY, "the total is minus infinity"},
                 {"nanYearly", "YearlyRpt1", -NAN, "not a number"}};
    const std::string g = test::gridJson(1, 2, 16);
    setForm("{\"grid1\": " + g + ", \"grid2\": " + g + ", \"grid3\": " + g + "}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(request(findOperation(std::string("GenerateChart_") + c.request)->id, {Variant(2), Variant(c.total)}),
                  errc::Overflow);
        EXPECT_NE(lastError.find(c.said), std::string::npos) << lastError;
    }
}

// The user's number format gives the separators, not the digits: under Arabic (Egypt) "12٫5" is
// 12.5, while Arabic-Indic digits are no number, in a value cell (Type mismatch naming the cell)
// as in a text total (Type mismatch for the plain form).
TEST_F(TextTotals, ArabicIndicDigitsAreNoNumber)
{
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    setRegionalFormat({egypt.decimalPoint().toStdString(), egypt.groupSeparator().toStdString(), "/"});
    const std::string arabicIndic = "\u0661\u0662";  // 12
    const auto form = [&](const std::string& cell) {
        setForm(R"({"grid1": {"fixedRows": 1, "cells": [["", "Jan", "Feb", "Total"], ["A", ")" + cell +
                R"(", 2, 0]]}})");
    };
    form("12\u066B5");
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, {Variant(1), Variant(10.0)}), 0) << lastError;
    EXPECT_EQ(chart1().data().ys(1).at(0), 12.5);
    form(arabicIndic);
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, {Variant(1), Variant(10.0)}), errc::TypeMismatch);
    EXPECT_NE(lastError.find(arabicIndic), std::string::npos) << lastError;
    form("3");
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, {Variant(1), Variant(arabicIndic)}), errc::TypeMismatch);
}

}  // namespace
}  // namespace kg
