/*
 * Moves city snapshots between the game and the key-value store. Update counts down and triggers a
 * save; Load reads the main text and falls back to the backup; Applied, called once the loaded
 * city is live, makes a text that read without warnings the new backup. Beside this, the latest
 * time seen is tracked so that it only moves forward, and is stored under its own key when the
 * clock falls behind it. All state is static and shared by these steps.
 */
#include "game/core/GameSave.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace game {

using engine::Storage;

void GameSave::Save() {
    CitySnapshot snapshot;
    snapshot.Time = engine::Clock::Now();
    Save(snapshot);
}

bool GameSave::Save(CitySnapshot& snapshot) {
    std::string error;
    if (!snapshot.OnBeforeSerialize(error)) {
        // Writing it would replace a good save with one that cannot be read back.
        engine::Log::Error("The city is not saved, the last save is kept: {}", error);
        return false;
    }
    const bool written = Storage::SetString(KEY, snapshot.ToText());
    NoteTimeSeen(snapshot.Time);
    // Written only while the clock is behind: otherwise the snapshot's own time is the latest.
    const engine::DateTime latest = LatestTimeSeen();
    // Example: the game has seen 12:00 and the clock is set back to 10:00. The save at 10:00
    // stores 12:00 here; the next one finds _latestStored equal and skips the write. If the write
    // fails, _latestStored stays as it was and the next save tries again.
    if (written && latest > snapshot.Time && _latestStored != latest &&
        Storage::SetString(KEY_LATEST_TIME, latest.ToString()))
        _latestStored = latest;
    Storage::Flush();
    return written;
}

void GameSave::ReadLatestTimeSeen() {
    if (_latestRead) return;
    // Set before anything else because NoteTimeSeen below calls back into this method; without the
    // flag the two would call each other endlessly.
    _latestRead = true;
    auto text = Storage::Get(KEY_LATEST_TIME);
    if (!text) return;
    _latestStored = engine::DateTime::Parse(*text);
    if (!_latestStored) {
        // Only an anchor: without it time away counts from the save, as before it existed.
        engine::Log::Warning("Stored \"{}\" is not a time stamp and is ignored", KEY_LATEST_TIME);
        return;
    }
    NoteTimeSeen(*_latestStored);
}

engine::DateTime GameSave::LatestTimeSeen() {
    ReadLatestTimeSeen();
    return _latestSeen.value_or(engine::DateTime::MinValue());
}

void GameSave::NoteTimeSeen(engine::DateTime time) {
    ReadLatestTimeSeen();
    if (!_latestSeen || time > *_latestSeen) _latestSeen = time;
}

void GameSave::Update(float deltaTime) {
    // A zero delay means the periodic save is off; the small tolerance avoids an exact float
    // comparison.
    if (std::fabs(_saveDelay) < 0.000001f) return;
    _saveDelay -= deltaTime;
    if (_saveDelay > 0.0f) return;
    // The overshoot is dropped: 0.01 left minus a frame of 0.05 gives -0.04, and the next wait is
    // again the full 3 seconds. A delay given to SetSaveDelay therefore lasts for one countdown.
    _saveDelay = SAVE_DELAY;
    Save();
}

bool GameSave::Exists() { return Storage::HasKey(KEY); }

bool GameSave::BackupExists() { return Storage::HasKey(KEY_BACKUP); }

std::optional<CitySnapshot> GameSave::ReadKey(std::string_view key, const std::string& text) {
    std::string error;
    auto snapshot = CitySnapshot::Read(text, error);
    if (!snapshot) {
        engine::Log::Error("The save under \"{}\" cannot be read: {}", key, error);
        return snapshot;
    }
    for (const std::string& w : snapshot->Warnings()) engine::Log::Warning("The save under \"{}\": {}", key, w);
    return snapshot;
}

namespace {

// Not applied, not lost: the text is kept under key for a look by hand.
void KeepAside(std::string_view key, const std::string& text) {
    // The same unreadable text can be met at every launch; comparing first avoids writing and
    // flushing it again.
    if (Storage::Get(key) != text) {
        Storage::SetString(key, text);
        Storage::Flush();
    }
    engine::Log::Warning("The unreadable save is kept under \"{}\"", key);
}

}  // namespace

const CitySnapshot* GameSave::Load() {
    // Dropped first, so that Applied does nothing after a failed load or one served from the
    // backup.
    _cleanText.reset();
    auto text = Storage::Get(KEY);
    if (!text) return nullptr;
    if (auto snapshot = ReadKey(KEY, *text)) {
        if (snapshot->Warnings().empty()) _cleanText = std::move(text);
        NoteTimeSeen(snapshot->Time);
        _lastLoaded = std::move(snapshot);
        // The pointer leads into _lastLoaded: the next successful Load replaces what it points to,
        // and Reset ends its life.
        return LastLoaded();
    }
    KeepAside(KEY_UNREADABLE, *text);
    auto backup = Storage::Get(KEY_BACKUP);
    if (!backup) {
        engine::Log::Warning("There is no save backup: a new game starts");
        return nullptr;
    }
    auto snapshot = ReadKey(KEY_BACKUP, *backup);
    if (!snapshot) {
        KeepAside(KEY_BACKUP_UNREADABLE, *backup);
        engine::Log::Warning("The save backup cannot be used either: a new game starts");
        return nullptr;
    }
    engine::Log::Warning("The save backup from {} is loaded instead", snapshot->TimeText());
    NoteTimeSeen(snapshot->Time);
    _lastLoaded = std::move(snapshot);
    return LastLoaded();
}

// Copies the text captured by Load, not what KEY holds now, so saves made in between do not reach
// the backup.
void GameSave::Applied() {
    if (!_cleanText) return;
    // A later bad write can be undone from here.
    if (Storage::Get(KEY_BACKUP) != _cleanText) {
        Storage::SetString(KEY_BACKUP, *_cleanText);
        Storage::Flush();
    }
    _cleanText.reset();
}

void GameSave::DeleteSave() {
    // The backup and the latest time stay. Load still finds no city, since it returns before the
    // backup when KEY is missing.
    Storage::DeleteKey(KEY);
    Storage::Flush();
}

void GameSave::Backup() {
    auto text = Storage::Get(KEY);
    if (!text) return;
    Storage::SetString(KEY_BACKUP, *text);
    Storage::Flush();
}

void GameSave::Restore() {
    auto text = Storage::Get(KEY_BACKUP);
    if (!text) return;
    Storage::SetString(KEY, *text);
    Storage::Flush();
}

void GameSave::CopyFrom(std::vector<std::shared_ptr<GameParam>>& destination,
                        const std::vector<std::shared_ptr<GameParam>>& source) {
    for (const auto& sp : source) {
        GameParam* own = nullptr;
        for (auto& p : destination)
            if (p->Type() == sp->Type()) {
                own = p.get();
                break;
            }
        if (!own) {
            // A kind the destination lacks is added at 0 and then filled. Existing objects are
            // updated in place, so shared pointers held elsewhere stay valid, and kinds missing
            // from the source keep their values.
            destination.push_back(std::make_shared<GameParam>(sp->Type(), 0.0));
            own = destination.back().get();
        }
        own->CopyFrom(*sp);
    }
}

// Unlike the parameter copy, this adds nothing: a source kind without a partner in the destination
// is skipped.
void GameSave::CopyFrom(std::vector<std::unique_ptr<GameProgress>>& destination,
                        const std::vector<std::unique_ptr<GameProgress>>& source) {
    for (const auto& sp : source)
        for (auto& p : destination)
            if (p->Type() == sp->Type()) {
                p->CopyFrom(*sp);
                break;
            }
}

void GameSave::Reset() {
    _saveDelay = SAVE_DELAY;
    _lastLoaded.reset();
    _cleanText.reset();
    _latestSeen.reset();
    _latestStored.reset();
    _latestRead = false;
}

}  // namespace game
