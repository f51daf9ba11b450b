#pragma once
// Writes the city snapshot every few seconds of play and after important actions, reads it at start, and
// keeps the last snapshot read, whose time the offline income uses.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFwd.h"
#include "game/core/CitySnapshot.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"

namespace game {

class GameSave {
public:
    static constexpr std::string_view KEY = "city_snapshot";
    static constexpr std::string_view KEY_BACKUP = "city_snapshot_backup";
    // The last stored text that could not be read, kept for a look by hand.
    static constexpr std::string_view KEY_UNREADABLE = "city_snapshot_unreadable";
    // The same for a backup that could not be read: the next launch's backup would overwrite it.
    static constexpr std::string_view KEY_BACKUP_UNREADABLE = "city_snapshot_backup_unreadable";
    // The latest time the game has ever seen, kept apart from the city: after the clock is set back and
    // restored, time away is measured from it, never from the earlier clock a save was written at.
    static constexpr std::string_view KEY_LATEST_TIME = "latest_time_seen";
    static constexpr float SAVE_DELAY = 3.0f;

    // A new snapshot of the live models, stored at once.
    static void Save();
    // Stores the snapshot under KEY and flushes. False (with an error line, the old save kept) when the
    // snapshot cannot be written.
    static bool Save(CitySnapshot& snapshot);
    // The periodic save; called once per game frame with the scaled frame time.
    static void Update(float deltaTime);

    static bool Exists();
    static bool BackupExists();
    // The stored snapshot, remembered as LastLoaded; none without a save. A text that cannot be read is
    // copied to KEY_UNREADABLE and the backup is read instead; a backup that cannot be read either is copied
    // to KEY_BACKUP_UNREADABLE. What the read clamped or dropped is logged as warnings.
    static const CitySnapshot* Load();
    // The loaded snapshot was applied to the live models: a text read from KEY without a change becomes the
    // backup. Only such a text may replace it, so a save that was refused, changed or not applied never does.
    static void Applied();
    static const CitySnapshot* LastLoaded() { return _lastLoaded ? &*_lastLoaded : nullptr; }
    // The latest of every time stored, loaded or noted; where time away starts. MinValue before any.
    static engine::DateTime LatestTimeSeen();
    // A time the game has seen (a save, the focus lost); stored with the next save when the clock is behind it.
    static void NoteTimeSeen(engine::DateTime time);
    static void DeleteSave();
    static void Backup();
    static void Restore();

    static float SaveDelay() { return _saveDelay; }
    // 0 turns the periodic save off.
    static void SetSaveDelay(float seconds) { _saveDelay = seconds; }

    // The list copies by kind used when the game model is restored.
    static void CopyFrom(std::vector<std::shared_ptr<GameParam>>& destination,
                         const std::vector<std::shared_ptr<GameParam>>& source);
    static void CopyFrom(std::vector<std::unique_ptr<GameProgress>>& destination,
                         const std::vector<std::unique_ptr<GameProgress>>& source);

    // Back to program start.
    static void Reset();

private:
    static std::optional<CitySnapshot> ReadKey(std::string_view key, const std::string& text);

    static inline float _saveDelay = SAVE_DELAY;
    static void ReadLatestTimeSeen();

    static inline std::optional<CitySnapshot> _lastLoaded;
    // The text of LastLoaded when it came from KEY and read without a change.
    static inline std::optional<std::string> _cleanText;
    static inline std::optional<engine::DateTime> _latestSeen;
    // What KEY_LATEST_TIME holds, read once.
    static inline std::optional<engine::DateTime> _latestStored;
    static inline bool _latestRead = false;
};

}  // namespace game
