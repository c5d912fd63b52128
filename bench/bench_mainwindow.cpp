// The main window on generated data: building the "All" page (tab pages
// with their counts, the tree's rows rebuilt, filtered, expanded, sorted and
// fitted, then painted), switching to another page of a grouping, and
// switching the grouping itself, and scrolling a page. Each is measured
// against a baseline in the same run, given as baseline_ms and the ratio
// x_baseline: the data layer's share of the same work (the view built by the
// task handler, with the tab counts where the window counts them), or for
// scrolling the same scroll without column fitting.
#include "bench/support/Installation.h"
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/AppOptions.h"
#include "data/TodoAppHandler.h"
#include "data/TodoFilter.h"
#include "data/TodoHandler.h"
#include "library/core/Folders.h"
#include "library/ui/CommonModule.h"
#include "library/ui/MessageBoxes.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Counts the paint events of a widget, so a measurement can tell that the
// tree was really painted.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// A started, shown main window on a copy of the generated database of
// taskCount tasks, with its settings and documents folders in a temporary
// folder. Only one exists at a time: the per-user folders are process-wide.
class TBenchWindow {
public:
    explicit TBenchWindow(int taskCount) : m_taskCount(taskCount), m_installation(taskCount)
    {
        m_form = std::make_unique<TTodoMainForm>(TMainFormSetup{
            .Services = TTodoAppServices::Standard(),
            .SingleInstance = false,
            .SystemTrayAvailable = [] { return false; },
        });
        if (m_form->FormCreate() != TTodoMainForm::TStartResult::Started)
            throw std::runtime_error("the main window did not start: " + m_boxes.toStdString());
        // No timer pass may run in the middle of a measurement.
        m_form->TodoApp()->FTimer->stop();
        m_paints = new TPaintCounter(*m_form->Tree()->viewport());
        m_form->ShowAtStart();
        Settle();
    }
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    int TaskCount() const { return m_taskCount; }
    TTodoMainForm& Form() const { return *m_form; }
    TTodoAppHandler& App() const { return *m_form->TodoApp(); }
    TTdAppOptions& Options() const { return App().FOptions->Options; }
    int TreePaints() const { return m_paints->Count(); }

    // Hands every waiting event to the window: delayed layouts run and
    // the window paints what changed.
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The seconds of an action on the window up to the painted tree. Fails
    // when the tree did not paint or an error box came up.
    template <typename Action>
    double TimeUntilPainted(Action&& action)
    {
        const int paintsBefore = TreePaints();
        const auto start = Clock::now();
        action();
        Settle();
        const double seconds = Seconds(Clock::now() - start);
        if (TreePaints() == paintsBefore)
            throw std::runtime_error("the tree was not painted");
        if (!m_boxes.isEmpty())
            throw std::runtime_error("the window showed a message: " + m_boxes.toStdString());
        return seconds;
    }

private:
    int m_taskCount;
    Installation::TTemporaryInstallation m_installation;
    QString m_boxes;
    TScopedMessageBoxFunction m_boxAnswers{[this](const TMessageRequest& request) {
        m_boxes += request.Caption + QStringLiteral(": ") + request.Text + QLatin1Char('\n');
        return QMessageBox::Ok;
    }};
    std::unique_ptr<TTodoMainForm> m_form;
    TPaintCounter* m_paints = nullptr;
};

std::unique_ptr<TBenchWindow>& currentWindow()
{
    static std::unique_ptr<TBenchWindow> window;
    return window;
}

TBenchWindow& WindowOn(int taskCount)
{
    std::unique_ptr<TBenchWindow>& window = currentWindow();
    if (!window || window->TaskCount() != taskCount) {
        window.reset();
        window = std::make_unique<TBenchWindow>(taskCount);
    }
    return *window;
}

// The data layer's share of a page as the window builds it: the pages of a
// lookup grouping (empty ones dropped, counts appended, as the options say)
// when withTabs, then the view of the page at pageIndex.
int DataLayerPage(const TTodoAppHandler& app, const TTdAppOptions& options, int pageIndex, bool withTabs)
{
    TTodoHandler& todos = *app.FTodos;
    const std::int32_t mode = options.QuickFilterMode;
    if (mode == GroupMode::None)
        return todos.BuildView(mode, -1, options.ExtraAllTab, options.ViewTemplates) +
               (withTabs ? todos.Count(options.ViewTemplates) : 0);
    const int kind = LookupKindOfMode(mode);
    const TAuxHandler& lookup = app.LookupHandler(static_cast<TLookupKind>(kind));
    TNamedValueList pages;
    QVector<int> images;
    lookup.FillStringsWithIDs(pages, options.ExtraAllTab);
    lookup.FillImageIndexList(images, options.ExtraAllTab);
    if (withTabs) {
        const TTodoFilterTest passes = OptionsFilterTest(options);
        if (options.HideZeroTabs)
            todos.RemoveEmptyGroups(passes, kind, pages, images, options.ViewTemplates, options.ExtraAllTab);
        if (options.ShowNumbersOnTabs)
            todos.AppendGroupCounts(passes, kind, pages, options.ViewTemplates);
    }
    return todos.BuildView(mode, pages.at(pageIndex).Value, options.ExtraAllTab, options.ViewTemplates);
}

double DataLayerSeconds(const TBenchWindow& window, int pageIndex, bool withTabs)
{
    const auto start = Clock::now();
    benchmark::DoNotOptimize(DataLayerPage(window.App(), window.Options(), pageIndex, withTabs));
    return Seconds(Clock::now() - start);
}

// Runs the measured loop: window time as the iteration time, the baseline
// (mostly the data layer's share) measured after each iteration, both reported.
template <typename Iteration>
void MeasureAgainstBaseline(benchmark::State& state, TBenchWindow& window, Iteration&& iteration)
{
    double windowSeconds = 0;
    double baselineSeconds = 0;
    try {
        for (auto _ : state) {
            const auto [seconds, baseline] = iteration();
            state.SetIterationTime(seconds);
            windowSeconds += seconds;
            baselineSeconds += baseline;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baselineSeconds / iterations * 1e3;
    state.counters["x_baseline"] = windowSeconds / baselineSeconds;
    state.counters["top_rows"] = window.Form().Tree()->Model().rowCount();
}

int TaskCountOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// The "All" page built anew: ungrouped, or the extra "All" page of the
// category grouping with the counts of every page.
void BM_AllPage(benchmark::State& state)
{
    TBenchWindow& window = WindowOn(TaskCountOf(state));
    TTdAppOptions& options = window.Options();
    options.QuickFilterMode = static_cast<std::int32_t>(state.range(1));
    options.ExtraAllTab = true;
    MeasureAgainstBaseline(state, window, [&] {
        options.CurrentTabIndex = 0;
        const double seconds = window.TimeUntilPainted([&] { window.Form().BuildTabs(); });
        return std::pair(seconds, DataLayerSeconds(window, 0, true));
    });
}

// Switching between two pages of the category grouping by choosing them on
// the tab bar; the tree shows the page's tasks.
void BM_PageSwitch(benchmark::State& state)
{
    TBenchWindow& window = WindowOn(TaskCountOf(state));
    TTdAppOptions& options = window.Options();
    options.QuickFilterMode = GroupMode::Category;
    options.ExtraAllTab = false;
    options.CurrentTabIndex = 0;
    window.Form().BuildTabs();
    TBenchWindow::Settle();
    TTaskTabBar& tabs = *window.Form().Tabs();
    if (tabs.count() < 3) {
        state.SkipWithError("the category grouping has too few pages");
        return;
    }
    int page = 1;
    MeasureAgainstBaseline(state, window, [&] {
        page = page == 1 ? 2 : 1;
        const double seconds = window.TimeUntilPainted([&] { tabs.setCurrentIndex(page); });
        return std::pair(seconds, DataLayerSeconds(window, page, false));
    });
}

// Switching the grouping between status and priority: the pages are built
// anew with their counts, and the tree shows the first page.
void BM_GroupingSwitch(benchmark::State& state)
{
    TBenchWindow& window = WindowOn(TaskCountOf(state));
    TTdAppOptions& options = window.Options();
    options.ExtraAllTab = false;
    window.Form().SetGroupBy(GroupMode::Status);
    TBenchWindow::Settle();
    MeasureAgainstBaseline(state, window, [&] {
        const std::int32_t next = options.QuickFilterMode == GroupMode::Status ? GroupMode::Priority : GroupMode::Status;
        const double seconds = window.TimeUntilPainted([&] { window.Form().SetGroupBy(next); });
        return std::pair(seconds, DataLayerSeconds(window, 0, true));
    });
}

// Scrolling one page down through rows not shown before, as a click into the
// scroll bar's trough does: the rows are laid out, measured against the
// fitted columns and painted. Measured against the same scrolling with
// AutoFitColumns off, where no row coming into sight is measured.
void BM_ScrollPage(benchmark::State& state)
{
    TBenchWindow& window = WindowOn(TaskCountOf(state));
    TTdAppOptions& options = window.Options();
    options.QuickFilterMode = GroupMode::None;
    options.AutoFitColumns = true;
    window.Form().BuildTabs();
    TBenchWindow::Settle();
    QScrollBar& bar = *window.Form().Tree()->verticalScrollBar();
    const auto pageDown = [&](bool fitting) {
        options.AutoFitColumns = fitting;
        // Back at the top once every row has been shown.
        const int next = bar.value() < bar.maximum() ? bar.value() + bar.pageStep() : 0;
        return window.TimeUntilPainted([&] { bar.setValue(next); });
    };
    MeasureAgainstBaseline(state, window, [&] {
        const double seconds = pageDown(true);
        return std::pair(seconds, pageDown(false));
    });
    options.AutoFitColumns = true;
}

void TaskCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(TaskDatabaseGenerator::SmallTaskCount)->Arg(TaskDatabaseGenerator::LargeTaskCount);
}

} // namespace

BENCHMARK(BM_AllPage)
    ->ArgsProduct({{TaskDatabaseGenerator::SmallTaskCount, TaskDatabaseGenerator::LargeTaskCount},
                   {GroupMode::None, GroupMode::Category}})
    ->ArgNames({"tasks", "mode"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitch)->Apply(TaskCounts)->ArgName("tasks")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupingSwitch)->Apply(TaskCounts)->ArgName("tasks")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Apply(TaskCounts)->ArgName("tasks")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The window is measured off screen, on every machine alike.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    // Titles sort by a real collation, as on a user's desktop, not by the C locale's code points.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TCommonModule images;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    currentWindow().reset();
    benchmark::Shutdown();
    return 0;
}
