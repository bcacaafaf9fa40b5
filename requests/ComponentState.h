#pragma once
// The component's shared state, in one object: the host library objects, the chart object, the
// chart window, the source form, the code of the last request, the value table and the two chart
// flags. componentState() is the state in use: the innermost ScopedComponentState's, else the
// process's own, so a host's process has one, as it has one loaded component. The requests, the
// windows and the tool work on it; the builders get only a BuildContext over it.
//
//   ScopedComponentState state;   // a fresh one for this scope: nothing created, giChartKind 0
//   state->GraphInitialize();
#include <cstdint>
#include <string>

#include "builders/BuildContext.h"
#include "chart/ChartWindowPort.h"
#include "chart/c2dChart.h"
#include "core/InUse.h"
#include "core/Variant.h"

namespace kg {

struct Operation;

class ComponentState {
public:
    ComponentState() = default;
    // Releases what it holds as closing the chart window does.
    ~ComponentState();
    ComponentState(const ComponentState&) = delete;
    ComponentState& operator=(const ComponentState&) = delete;

    // Host library objects (object references held in Variants, Nothing when released).
    Variant goAppServices;
    Variant goJobData;
    Variant goHostAux;
    Variant goSettings;
    Ref<c2dChart> goChart;
    Ref<ChartWindowPort> gfChart;
    Variant gvSourceForm;
    // Code of the last chart request (a modMain::RequestKind); the window's Redraw repeats a measure choice.
    int16_t giChartKind = 0;
    // The request whose chart is on show (a workbook's About sheet names it); none before the first.
    const Operation* chartDrawnBy = nullptr;
    // The number format of the values drawn ("$0.00" for money, "0" for counts, "" as they come),
    // set by the request as it draws.
    std::string chartValueFormat;
    // The value table handed to DrawChart: series 0..NumSeries by points 0..NumPoints.
    VariantArray gvArray;
    // View3D and ShowLegend, shared by every chart object made here; they outlive each one.
    ChartFlags chartFlags;

    // Creates goAppServices, goJobData and goHostAux with the services' host object factory, a
    // fresh goChart, then goSettings, and loads the chart window into gfChart, in this order.
    void GraphInitialize();
    // What closing the chart window releases, in its order: goAppServices, goSettings, goJobData,
    // goHostAux, goChart, gfChart. gvSourceForm, giChartKind, gvArray and the flags stay.
    void releaseSharedObjects();

    // The chart window; Error 91 when it is not loaded.
    ChartWindowPort& chartWindow();
    // The chart object; Error 91 when it was released.
    c2dChart& chart();
    // This state as the builders see it.
    builders::BuildContext& buildContext() { return context_; }

private:
    class Context final : public builders::BuildContext {
    public:
        explicit Context(ComponentState& state) : state_(state) {}
        ChartWindowPort& window() override { return state_.chartWindow(); }
        c2dChart& chart() override { return state_.chart(); }
        VariantArray& table() override { return state_.gvArray; }
        const Variant& sourceForm() override { return state_.gvSourceForm; }
        void hourglass(bool on) override;

    private:
        ComponentState& state_;
    };
    Context context_{*this};
};

// The state in use.
ComponentState& componentState();

// A fresh state in use for a scope; the previous one comes back when the scope ends.
class ScopedComponentState : public InUse<ComponentState>::Scope {
public:
    ScopedComponentState() = default;
    // Released while it is still the state in use: closing handlers may reach it.
    ~ScopedComponentState() { (**this).releaseSharedObjects(); }
};

}  // namespace kg
