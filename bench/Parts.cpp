#include "Parts.h"

#include "Floor.h"
#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Dressing/DressUp/DressFormData.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Procedure/StartupProcedures.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Measure.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/DataFolder.h"
#include "Platform/Host/WindowHost.h"
#include "Platform/Render/WarmUp.h"
#include "Tour.h"

#include <GLES3/gl3.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <ctime>
#include <mutex>

namespace Bench {
namespace {

namespace fs = std::filesystem;

constexpr int LargestLevel = 60;
/// Chapter 3's end: a face-to-face talk over an illustration, typed line by line.
constexpr int TalkingPlot = 6;
/// A clothes task of chapter 1, and two of its choices.
constexpr int ClothesTask = 104;
constexpr int Choices[] = {1002, 1003};
/// Earlier levels hold lessons that wait for a hand.
constexpr int FirstFreeLevel = 11;

/// The table of each row that a connection has written. Rows are written on the save's writer thread, and not only
/// for the requests measured: a unit of the game's own, such as the clock's when a season opens, may still be
/// committing while the next request is asked.
class WrittenTables {
public:
    void Note(const char* table) {
        const std::lock_guard lock(_mutex);
        _tables.emplace_back(table);
    }
    std::vector<std::string> Take() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_tables, {});
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _tables;
};

WrittenTables writtenTables;

int WatchConnection(sqlite3* connection, char**, const sqlite3_api_routines*) {
    const auto note = [](void*, int, const char*, const char* table, sqlite3_int64) { writtenTables.Note(table); };
    sqlite3_update_hook(connection, note, nullptr);
    return SQLITE_OK;
}

/// Writes a row of the usual length into each of the tables, in one transaction.
double TimeBareTransaction(SQLite::Database& file, const std::vector<std::string>& tables, char filling) {
    std::vector<std::string> rows;
    for (const std::string& table : tables)
        rows.emplace_back(file.execAndGet("select max(length(Data)) from " + table).getInt(), filling);
    return TimeMs([&] {
        SQLite::Transaction transaction(file);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            SQLite::Statement insert(file, fmt::format("insert or replace into {} values ({}, ?)", tables[i], i));
            insert.bindNoCopy(1, rows[i]);
            insert.exec();
        }
        transaction.commit();
    });
}

/// Of all threads of the process, those of a software rasteriser included.
double ProcessCpuMs() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_nsec) / 1e6;
}

/// Frame costs beside the floor's, drawn in the same frames.
class FrameSeries {
public:
    void Add(Floor& floor, const FrameCost& cost) {
        _floorMs.push_back(TimeMs([&] { floor.DrawFrame(); }));
        _wholeMs.push_back(cost.wholeMs);
        _drawCalls.push_back(static_cast<double>(cost.drawCalls));
    }
    std::size_t Size() const { return _wholeMs.size(); }
    void Report() const {
        Bench::Report("floor_ms", Percentile(_floorMs, 0.5));
        Bench::Report("whole_ms", Percentile(_wholeMs, 0.5));
        Bench::Report("draw_calls", Percentile(_drawCalls, 1));
    }

private:
    std::vector<double> _floorMs, _wholeMs, _drawCalls;
};

} // namespace

void MakeSave(const fs::path& dataFolder) {
    Tour tour(dataFolder);
    tour.drawEvery = 0;
    tour.FirstStart();
    tour.Hand().Wait(1);
}

void MeasureStart(const fs::path& dataFolder) {
    const DataFolder data(dataFolder);
    WindowHost host({.iconSprite = "app/icon", .width = Width, .height = Height, .shrinkToDesktop = false});
    Engine engine({.dataFolder = data.Path(), .assetFolders = {FindAssetFolder()}});
    host.Attach();
    GameEntry::Start();

    const Lifetime running;
    Engine::On(Phase::EndOfFrame).Connect(running, [] {
        glFinish();
        if (Time::Frame() == 1)
            Report("first_frame_at", NowMs());
    });
    GameEvent::AddEventListener(Events::DataReady, running, [] {
        Report("ready_at", NowMs() - ProcedureSplash::Seconds * 1000);
        Engine::RequestQuit();
    });
    host.Run(engine);
}

void MeasureIdle(const fs::path& dataFolder) {
    constexpr double QuietMs = 3000, MeasureMs = 10000;
    const DataFolder data(dataFolder);
    WindowHost host({.iconSprite = "app/icon", .width = Width, .height = Height, .shrinkToDesktop = false});
    Engine engine({.dataFolder = data.Path(), .assetFolders = {FindAssetFolder()}});
    host.Attach();
    GameEntry::Start();

    // Home, with whatever opens by itself closed, and then the settings dialog over it: each left alone until it has
    // been quiet for a while, then watched for ten seconds.
    enum class Stage { Starting, Home, Dialog };
    Stage stage = Stage::Starting;
    double quietSince = 0, measuredSince = -1, cpuAtStart = 0;
    std::int64_t frameAtStart = 0;
    const Lifetime running;
    Engine::On(Phase::EndOfFrame).Connect(running, [&] {
        const double now = NowMs();
        if (stage == Stage::Starting) {
            if (!UIExtension::HasUIForm(EUIFormType::UIMain))
                return;
            stage = Stage::Home;
            quietSince = now;
        }
        if (stage == Stage::Home && measuredSince < 0) {
            for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
                if (form && form != UIExtension::GetUIForm(EUIFormType::UIMain)) {
                    UIExtension::CloseUIForm(*form);
                    quietSince = now;
                }
            }
        }
        if (measuredSince < 0) {
            if (now - quietSince >= QuietMs) {
                measuredSince = now;
                cpuAtStart = ProcessCpuMs();
                frameAtStart = Time::Frame();
            }
            return;
        }
        if (now - measuredSince < MeasureMs)
            return;
        const double cores = (ProcessCpuMs() - cpuAtStart) / (now - measuredSince);
        const double framesPerSecond = static_cast<double>(Time::Frame() - frameAtStart) * 1000 / (now - measuredSince);
        if (stage == Stage::Home) {
            Report("home_cores", cores);
            Report("home_frames_per_second", framesPerSecond);
            UIExtension::OpenUIForm(EUIFormType::UISetting);
            stage = Stage::Dialog;
            quietSince = now;
            measuredSince = -1;
            return;
        }
        Report("dialog_cores", cores);
        Report("dialog_frames_per_second", framesPerSecond);
        Engine::RequestQuit();
    });
    host.Run(engine);
}

void MeasureFrames(const fs::path& dataFolder) {
    constexpr std::size_t Frames = 600;
    constexpr double PaintingSeconds = 1;

    // Only every twentieth frame is drawn on the way into the level, so that the patience of its waits, in the game's
    // time, passes in a moment of the host's: those frames wait for the commits of the frame before, as the memory
    // part's do, lest the level seem not to start on a slow disk. The frames measured do not.
    LocalStorage::NetworkRedrector::SetWaitForDisk(true);
    Tour tour(dataFolder);
    Floor floor;
    tour.drawEvery = 20;
    tour.AwaitHome();
    tour.EnterLevel(LargestLevel);
    LocalStorage::NetworkRedrector::SetWaitForDisk(false);

    const Ref<RopeManager> goal = ScrewSceneManager::Instance()->Ropes();
    std::vector<double> floorMs, wholeMs, ownMs, drawCalls;
    int steps = 0;
    double paintsUntil = 0;
    tour.drawEvery = 1;
    tour.onFrame = [&](const FrameCost& cost) {
        if (std::exchange(steps, goal->PaintedStepCount()) != goal->PaintedStepCount())
            paintsUntil = Time::Now() + PaintingSeconds;
        if (Time::Now() >= paintsUntil)
            return;
        floorMs.push_back(TimeMs([&] { floor.DrawFrame(); }));
        wholeMs.push_back(cost.wholeMs);
        ownMs.push_back(cost.ownMs);
        drawCalls.push_back(cost.drawCalls);
    };
    tour.Play([&] { return wholeMs.size() >= Frames; });

    Report("floor_ms", Percentile(floorMs, 0.5));
    Report("whole_ms", Percentile(wholeMs, 0.5));
    Report("own_ms", Percentile(ownMs, 0.99));
    Report("own_median_ms", Percentile(ownMs, 0.5));
    Report("draw_calls", Percentile(drawCalls, 1));
}

void MeasureHome(const fs::path& dataFolder) {
    constexpr std::size_t Frames = 300;

    Tour tour(dataFolder);
    Floor floor;
    tour.drawEvery = 1;
    tour.AwaitHome();
    tour.Hand().Wait(1);
    const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance();
    const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance();
    if (!houses || !houses->HouseRender || !human || !human->HumanRender())
        throw Error("Home shows no house or no character");

    FrameSeries series;
    tour.onFrame = [&](const FrameCost& cost) { series.Add(floor, cost); };
    while (series.Size() < Frames)
        tour.Hand().Wait(0.5f);
    tour.onFrame = {};
    series.Report();
}

void MeasureDress(const fs::path& dataFolder) {
    constexpr int TryOns = 24;
    constexpr float TryOnSeconds = 0.6f;

    Tour tour(dataFolder);
    Floor floor;
    tour.AwaitHome();
    UIExtension::OpenUIForm(EUIFormType::UIHumanDress, UIHumanDressData::HumanTaskMode(ClothesTask, [](int) {}));
    tour.Hand().Wait(1.5f);

    FrameSeries series;
    tour.onFrame = [&](const FrameCost& cost) { series.Add(floor, cost); };
    for (int i = 0; i < TryOns; ++i) {
        tour.Hand().Tap(fmt::format("Tray/List/Viewport/Content/{}/Back", Choices[i % std::size(Choices)]));
        tour.Hand().Wait(TryOnSeconds);
    }
    tour.onFrame = {};
    series.Report();
}

void MeasurePlot(const fs::path& dataFolder) {
    constexpr std::size_t Frames = 240;

    Tour tour(dataFolder);
    Floor floor;
    tour.AwaitHome();
    UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{TalkingPlot});
    // Past the fade-in, into the first line as it types; each tap goes on to the next, which types in turn.
    tour.Hand().Wait(1);
    FrameSeries series;
    tour.onFrame = [&](const FrameCost& cost) { series.Add(floor, cost); };
    while (series.Size() < Frames) {
        if (!UIExtension::HasUIForm(EUIFormType::UIPlot))
            throw Error("The plot has ended after {} frames", series.Size());
        tour.Hand().Wait(1.2f);
        tour.Hand().TapAt(Vec2(Width / 2.0f, Height / 3.0f));
    }
    tour.onFrame = {};
    series.Report();
}

void MeasureHitches(const fs::path& dataFolder) {
    constexpr int FramesPerFloorFrame = 10;

    Tour tour(dataFolder);
    Floor floor;
    tour.AwaitHome();

    std::vector<double> floorMs;
    FrameCost longest;
    // Of the scene watched: its drawn frames so far, which of them was the longest, and its calls in a state that no
    // draw had been in before.
    std::int64_t drawnFrames = 0, longestFrame = 0, newStates = 0;
    // The sprites that its frames decoded themselves, and in which of them; the frames that moved what they show in
    // the sprite cache.
    std::vector<std::string> decoded, moved;
    tour.onFrame = [&](const FrameCost& cost) {
        ++drawnFrames;
        newStates += cost.drawing.newStates;
        for (const std::string& sprite : cost.drawing.decoded)
            decoded.push_back(fmt::format("{} ({})", sprite, drawnFrames));
        if (const DrawingWork& work = cost.drawing; work.cacheStartedOver || work.cacheMovedAside)
            moved.push_back(fmt::format("{} ({}, {} places, {:.2f} M texels, {} read back, {:.1f} ms)", drawnFrames,
                                        work.cacheStartedOver ? "started over" : "some moved aside", work.places,
                                        double(work.placeTexels) / (1 << 20), work.readBack, work.placesMs));
        if (cost.wholeMs > longest.wholeMs) {
            longest = cost;
            longestFrame = drawnFrames;
        }
        if (Time::Frame() % FramesPerFloorFrame == 1)
            floorMs.push_back(TimeMs([&] { floor.DrawFrame(); }));
    };
    const auto watch = [&](std::string_view name, const auto& scene) {
        longest = {};
        drawnFrames = longestFrame = newStates = 0;
        decoded.clear();
        moved.clear();
        const double startMs = NowMs();
        scene();
        Report(fmt::format("hitch_{}_ms", name), longest.wholeMs);
        Report(fmt::format("{}_update_ms", name), longest.updateMs);
        Report(fmt::format("{}_list_ms", name), longest.listMs);
        Report(fmt::format("{}_submit_ms", name), longest.submitMs);
        Report(fmt::format("{}_swap_ms", name), longest.swapMs);
        Report(fmt::format("{}_frame", name), double(longestFrame));
        Report(fmt::format("{}_new_states", name), double(newStates));
        Report(fmt::format("{}_decoded", name), double(decoded.size()));
        // So that a hitch names itself: when it came, over what, and what its handing over did.
        fmt::print(
            stderr,
            "    {}: frame {} of {}, {:.2f} s in, {}: {:.1f} ms, of which update {:.1f}, listing {:.1f}, handing "
            "over {:.1f} ({:.1f} of processor time; {}), swap {:.1f}\n",
            name, longestFrame, drawnFrames, (longest.startMs - startMs) / 1000,
            longest.forms.empty() ? "no form open" : fmt::format("{} open", fmt::join(longest.forms, ", ")),
            longest.wholeMs, longest.updateMs, longest.listMs, longest.submitMs, longest.submitCpuMs,
            longest.drawing.Describe(), longest.swapMs);
        if (!decoded.empty())
            fmt::print(stderr, "    {}: decoded in its frames {}\n", name, fmt::join(decoded, ", "));
        if (!moved.empty())
            fmt::print(stderr, "    {}: the sprite cache moved what it shows in frames {}\n", name,
                       fmt::join(moved, ", "));
    };
    const auto watchDialog = [&](std::string_view name, const auto& open) {
        watch(name, [&] {
            open();
            tour.Hand().Wait(0.7f);
        });
        tour.CloseDialogs();
    };

    for (const auto& [name, form] : {std::pair{"settings", EUIFormType::UISetting},
                                     {"mail", EUIFormType::UIMail},
                                     {"sign_in", EUIFormType::UIDaySign},
                                     {"lives", EUIFormType::UIMoreLive},
                                     {"chest", EUIFormType::UILevelChest},
                                     {"store", EUIFormType::UIStore},
                                     {"level_pass", EUIFormType::UILevelPass},
                                     {"gallery", EUIFormType::UIGallery},
                                     {"collection", EUIFormType::UICollection}})
        watchDialog(name, [form] { UIExtension::OpenUIForm(form); });
    watchDialog("plot", [] { UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{TalkingPlot}); });

    watch("level_start", [&] { tour.EnterLevel(2); });
    watchDialog("exit", [&] { tour.Hand().Tap("Top/BackBtn"); });
    watch("win", [&] {
        if (!tour.Play())
            throw Error("The bot has lost");
        tour.WatchWin();
    });
    watch("way_home", [&] { tour.LeaveLevel(); });
    watch("largest_level_start", [&] { tour.EnterLevel(LargestLevel); });
    Report("floor_ms", Percentile(floorMs, 0.5));
    // What the warm-up should draw in too.
    for (const DriverState& state : tour.StatesDrawn())
        if (std::ranges::find(WarmUp::DriverStates(), state) == WarmUp::DriverStates().end())
            fmt::print(stderr, "    drawn in, not warmed up: {}\n", state.Describe());
}

void MeasureSaving(const fs::path& dataFolder) {
    constexpr int Levels = 40;

    fs::copy_file(dataFolder / "temp.db", dataFolder / "floor.db");
    SQLite::Database bare((dataFolder / "floor.db").string(), SQLite::OPEN_READWRITE);
    bare.exec("pragma synchronous = extra");

    sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection));
    Tour tour(dataFolder);
    tour.drawEvery = 0;
    tour.AwaitHome();

    std::vector<double> gameMs, frameMs, floorMs;
    LocalStorage::UnitOfWork& work = LocalStorage::LocalStorageManager::Instance().Work();
    const auto ask = [&](RouteType route, const NetMessage& request) {
        // What the frames before handed to the writer reaches the disk first, so that neither its time nor its rows
        // count as the request's.
        work.Settle(true);
        writtenTables.Take();
        // A request costs its whole way to the disk; of that, only the handling is in the frame.
        gameMs.push_back(TimeMs([&] {
            frameMs.push_back(TimeMs([&] {
                NetworkManager::SendMessage(route, request);
                LocalStorage::NetworkRedrector::Instance().HandleRequests();
            }));
            work.Settle(true);
        }));
        const std::vector<std::string> tables = writtenTables.Take();
        if (tables.empty())
            throw Error("The request on route {} has not changed the save", static_cast<int>(route));
        floorMs.push_back(TimeBareTransaction(bare, tables, 'A' + gameMs.size() % 26));
        tour.Hand().Step(2);
    };
    for (int i = 0; i < Levels; ++i) {
        C2S_ScrewLevelStart start;
        start.set_levelid(GameData::Instance().GetScrewInfo()->levelid());
        ask(CMD_ScrewLevelStart, start);
        C2S_ScrewLevelFinish finish;
        finish.set_levelid(start.levelid());
        finish.set_success(true);
        ask(CMD_ScrewLevelFinish, finish);
    }
    Report("request_ms", Percentile(gameMs, 0.5));
    Report("request_frame_ms", Percentile(frameMs, 0.5));
    Report("floor_ms", Percentile(floorMs, 0.5));
}

void MeasureMemory(const fs::path& dataFolder) {
    constexpr int Levels = 100;
    constexpr int EarlyLevels = 10;

    // Few frames are drawn, so a hundred frames pass in a moment. Were they not to wait for the commits of the frame
    // before, as a script's do, a reply on a busy host could come many seconds of the game's time after its request:
    // a level would seem not to start, or a won level not to show its win.
    LocalStorage::NetworkRedrector::SetWaitForDisk(true);
    Tour tour(dataFolder);
    tour.AwaitHome();
    // Were the loading screen freed only later, that would hide as much growth.
    tour.Hand().Wait(10);
    int won = 0;
    for (int played = 1; played <= Levels; ++played) {
        // Often enough for every screen to be drawn, and so loaded.
        tour.drawEvery = 45;
        tour.EnterLevel(FirstFreeLevel + played - 1);
        tour.drawEvery = 600;
        const bool isWon = tour.Play();
        tour.drawEvery = 90;
        if (isWon)
            tour.WatchWin();
        won += isWon;
        tour.drawEvery = 30;
        tour.LeaveLevel();
        if (played == EarlyLevels)
            Report("early_mb", ResidentMb());
    }
    Report("late_mb", ResidentMb());
    Report("peak_mb", PeakResidentMb());
    Report("levels_won", won);
}

} // namespace Bench
