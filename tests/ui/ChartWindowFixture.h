#pragma once
// The chart window with the real Qt windows offscreen (QtUi), and the hourly chart of a small grid
// drawn by a request as a host draws it.
#include "requests/Requests.h"
#include "ui/QtUi.h"
#include "UiFixture.h"

namespace kg::test {

struct WindowFixture : RequestFixture {
    std::shared_ptr<ui::QtUi> qtUi = std::make_shared<ui::QtUi>();

    void SetUp() override
    {
        RequestFixture::SetUp();
        services->windows = qtUi;
        standChanged();
    }
    void TearDown() override
    {
        if (qtUi->chartWindow()) qtUi->chartWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the window deletes itself
        RequestFixture::TearDown();
    }
    ui::frmChart& window() { return *qtUi->chartWindow(); }
    // Two rows of `columns` grid columns: the label, columns - 2 points "C1", ..., and a total.
    void drawHourly(int columns = 14)
    {
        setForm("{\"grid1\": " + gridJson(1, 2, columns) + ", \"gridsettings1\": " + gridJson(1, 3, 6) +
                ", \"dtpFromDate\": \"2013-07-01\", \"dtpToDate\": \"2014-06-30\"}");
        Args args{Variant(int32_t(2)), Variant(3.0)};
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, args), 0) << lastError;
    }
};

}  // namespace kg::test
