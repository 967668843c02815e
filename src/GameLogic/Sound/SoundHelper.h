#pragma once

#include "GameBase/Namespaces.h"

#include <string_view>
#include <vector>

/// The sounds and the music of the game, by the keys and ids of the sound table. One without a row plays nothing.
namespace GameLogic::SoundHelper {

inline constexpr int NoSound = -1;

/// Gives the sound's serial id, or NoSound, as it does for a key that has just been played.
int PlaySound(std::string_view soundKey, float pitch = 1);
/// Never held back.
void PlaySound(int soundId);
/// With a short fade. NoSound is ignored.
void StopSound(int serialId);
/// False when `name` is what was let through last, 50 ms ago or less; otherwise it is let through now.
bool CheckInterval(std::string_view name);

/// A named effect, played by calling it: `SoundHelper::PlayIconClick()`. The call gives what PlaySound gives.
struct Effect {
    std::string_view key;
    int operator()() const { return PlaySound(key); }
    /// Decodes its clip ahead, on another thread, so that the frame that first plays it does not.
    void Prepare() const;
    /// The same for a clip that plays a second or more from now, on a thread of the lowest priority.
    void PrepareLater() const;
};

inline constexpr Effect PlayIconClick{"audio_btn_click"};
inline constexpr Effect PlayDialogPopupSound{"audio_popup"};
inline constexpr Effect PlayAudioReward{"audio_reward"};
inline constexpr Effect PlayAudioUpgrade{"audio_upgrade"};
inline constexpr Effect PlayAudioCoinsGain{"audio_coins_gain"};
inline constexpr Effect PlayAudioSelectItem{"audio_select_item"};
inline constexpr Effect PlayAudioClickProduce{"audio_click_produce"};
inline constexpr Effect PlayAudioClickProduceCd{"audio_click_produce_cd"};
inline constexpr Effect PlayAudioRegionUnlock{"audio_region_unlock"};
inline constexpr Effect PlayAudioCollection{"audio_collection"};
inline constexpr Effect PlayAudioWarehouse{"audio_warehouse"};
inline constexpr Effect PlayBling{"audio_makeup"};
inline constexpr Effect PlayPKCaculate{"audio_makeup_points"};
inline constexpr Effect PlayReveal{"audio_reveal"};
inline constexpr Effect PlayHouseShinin{"audio_house_shining"};
inline constexpr Effect LevelSuccessEffect{"audio_level_success"};
inline constexpr Effect LevelFailEffect{"audio_level_fail"};
inline constexpr Effect OrderDownEffect{"audio_order_down"};
inline constexpr Effect TempOrderDownEffect{"audio_temp_order_down"};
inline constexpr Effect RopeFireEffect{"audio_rope_fire"};
inline constexpr Effect TempOrderWarningEffect{"audio_order_warning"};
inline constexpr Effect CompleteOrderEffect{"audio_complete_order"};
inline constexpr Effect OrderEnterEffect{"audio_order_enter"};
inline constexpr Effect ClickScrewNotEffect{"audio_click_screw_not"};
inline constexpr Effect TempFireToOrderEffect{"audio_temp_to_order"};
inline constexpr Effect TempFireToOrderdDownEffect{"audio_temp_to_order_down"};
inline constexpr Effect PaintingEffect{"audio_paint"};
inline constexpr Effect ClickScrewEffect{"audio_click_screw"};
inline constexpr Effect PlayPaintComplete{"audio_paint_complete"};
inline constexpr Effect PlayPlotDoor{"audio_plot_door"};

/// Decode ahead the clips that are played first in frames that open something at home: those of every dialog (the
/// popup and the button's click).
void PrepareHomeSounds();
/// Decode ahead, on the threads of the lowest priority, the clips that every level's play gives (its screws, ropes,
/// orders and painting), so that its first taps and paintings do not decode them in their frames.
void PrepareLevelSounds();

/// By the tool's goods id.
void PlayToolSound(int levelToolType);
/// A rising scale from level 2 to level 9.
void PlayAudioMerge(int level);

// Music. `cacheMusicId` makes it the current music, the one that is returned to.

void PlayMusic(int musicId, bool cacheMusicId = true);
void SwitchCurrentMusic(int id);
/// The music of the puzzle scene.
void PlayMapMusic();
int CurrentPlayingMusicID();
void SetCurrentPlayingMusicID(int id);
void ClearCurrentMusicId();

/// A screen with music of its own calls these when it opens and closes. Music that already plays is not restarted.
void OpenPlayerSound(int id);
void ClosePlayerSound();

void PushPlayMusicIDStack(int id);
/// The first of `ids` ends up lowest, or on top when not `positiveSequence`.
void PushPlayMusicIDStack(std::vector<int> ids, bool positiveSequence);
/// -1 when the stack is empty.
int PopPlayMusicIDStack();
/// Forgets the music to return to, and plays that of the current scene.
void ClearPlayMusicIDStack();

} // namespace GameLogic::SoundHelper
