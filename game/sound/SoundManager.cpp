// The sound manager's slots, channel rules, delayed sounds and fades, and its event reactions.
#include "game/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIButton.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/racers/Player.h"

// ---- Basic operations ------------------------------------------------------------------------

void SoundManager::play(Slot audio) {
    // The sound switch is read from saved settings on each call, so a change takes effect with the
    // next sound. Null slots are accepted, which lets the handlers play slots without testing them
    // first.
    if (audio == nullptr || !Database::LoadSound()) return;
    audio->play();
}

// Works whatever the sound switch says, so a sound can still be ended after the switch has been
// turned off.
void SoundManager::stop(Slot audio) {
    if (audio != nullptr) audio->stop();
}

void SoundManager::playExclusive(Slot audio) {
    // The engine channel: one engine sound at a time.
    stop(endRace);
    // The slot about to play may be in this list too, so it is stopped and then started again.
    // startSlipsteam and idleTurbo2 are left out on purpose of the layering: they sound together
    // with the engine loop, and stopping them here would cut them off when that loop starts.
    stop(endTurbo);
    stop(hitPlayerFront);
    stop(idleSlipsteam);
    stop(idleTurbo);
    stop(idle);
    stop(startTurbo);
    play(audio);
}

// Lets the same effect overlap itself by spreading it over several slots. With three slots and the
// first one busy, the second plays. Null slots are passed over.
void SoundManager::playClon(const std::vector<Slot>& audios) {
    if (audios.empty()) return;
    for (Slot audio : audios) {
        if (audio != nullptr && !audio->isPlaying()) {
            play(audio);
            return;
        }
    }
    play(audios.back());  // all busy: the last one starts over
}

// Covers the engine channel and the effects layered over it, but not the music or the result
// sounds. Empty slots are fine, since stop() ignores them.
void SoundManager::stopGameplayEffects() {
    for (Slot audio : {idle, endRace, startSlipsteam, idleSlipsteam, startTurbo, idleTurbo, idleTurbo2,
                       endTurbo, hitFront, hitSide, hitPlayerFront})
        stop(audio);
    for (Slot audio : explosion)
        stop(audio);
}

// Brings the whole output in line with the saved sound switch. It is shared by enabling, the
// switch itself and the end of a pause, so all three end in the same state.
void SoundManager::updateAudioListener() {
    if (!Database::LoadSound()) {
        engine::AudioListener::setPause(true);
        return;
    }
    engine::AudioListener::setPause(false);
    play(music);
}

// ---- Routines --------------------------------------------------------------------------------

// Times are compared with the moment the wait began rather than by subtracting the delay: when
// frames fall exactly on the delay, a subtraction would let a hit's own return to the engine loop
// cancel itself.
bool SoundManager::delayedSoundDropped(float startedAt, bool hitAtStartCounts) const {
    // Once time has run out, every delayed sound that asks here is dropped, so an engine loop
    // cannot come back over the end of the race. Otherwise a hit after the wait began takes over:
    // for a sound started at 10.0, a hit at 10.4 drops it and one at 9.9 does not. The flag
    // decides only the case of equal times.
    if (raceTimeOut) return true;
    return hitAtStartCounts ? playerHitTime >= startedAt : playerHitTime > startedAt;
}

// The start time is taken before the wait, because the check afterwards needs to know whether a
// hit fell inside it. A hit at that very moment counts and drops the sound.
engine::Routine SoundManager::playDelayed(Slot audio, float delay) {
    const float startedAt = engine::Time::time();
    co_await engine::WaitForSeconds{delay};
    if (!delayedSoundDropped(startedAt, true)) play(audio);
}

// The same wait and check as playDelayed(), but the sound then takes over the engine channel
// instead of playing on top of it.
engine::Routine SoundManager::playDelayedExclusive(Slot audio, float delay) {
    const float startedAt = engine::Time::time();
    co_await engine::WaitForSeconds{delay};
    if (!delayedSoundDropped(startedAt, true)) playExclusive(audio);
}

// Does not ask delayedSoundDropped(): the results can follow a race that ran out of time, and that
// check would silence them.
engine::Routine SoundManager::playDelayedScore(Slot audio, float delay) {
    co_await engine::WaitForSeconds{delay};
    play(audio);
}

// Hands the engine channel back after a front hit. With a delay of 3 s, hits at 8.0 and 9.0 each
// start a wait; the first, due at 11.0, gives way because 9.0 is later than its start, and the
// second restores the loop at 12.0.
engine::Routine SoundManager::delayEndHit(float delay) {
    // Started by a hit just before that hit is noted: only a later hit takes over.
    const float startedAt = engine::Time::time();
    co_await engine::WaitForSeconds{delay};
    if (delayedSoundDropped(startedAt, false)) co_return;
    // Turbo and combo have engine sounds of their own; only the hit sound has to go.
    if (GameplayData::IsTurboEnabled || GameplayData::ComboAmount > 0)
        stop(hitPlayerFront);
    else
        playExclusive(idle);
}

// The length is counted in frames, not seconds: 40 chunks toward a volume of 0.8 add 0.02 a frame.
// The volume is zeroed before the sound starts, so it is not heard at full level first.
engine::Routine SoundManager::fadeIn(Slot audioStarting, float audioStartingVolume, int chunks) {
    if (audioStarting == nullptr) {
        co_await engine::NextFrame{};
        co_return;
    }
    audioStarting->setVolume(0.0f);
    play(audioStarting);
    // With no chunks the division is skipped and the loop does not run, so the volume goes
    // straight to its target below.
    const float step = chunks > 0 ? audioStartingVolume / static_cast<float>(chunks) : audioStartingVolume;
    for (int i = 0; i < chunks; ++i) {
        audioStarting->setVolume(audioStarting->volume() + step);
        co_await engine::NextFrame{};
    }
    // Sets the exact target, removing the rounding error the repeated additions leave.
    audioStarting->setVolume(audioStartingVolume);
}

// A null slot ends after one frame without waiting out the delay. The delay itself does not ask
// about hits or the time limit, unlike playDelayed().
engine::Routine SoundManager::fadeInDelayed(Slot audioStarting, float audioStartingVolume, float delay,
                                            int chunks) {
    if (audioStarting == nullptr) {
        co_await engine::NextFrame{};
        co_return;
    }
    co_await engine::WaitForSeconds{delay};
    co_await fadeIn(audioStarting, audioStartingVolume, chunks);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void SoundManager::onEnable() {
    // Through play(), so the sound switch silences presses like every other sound.
    engine::UIButton::setClickListener([this](const engine::UIButton&) { play(uiClick); });
    // Each subscription here has its counterpart in onDisable(); a new event must be added to both
    // lists.
    EventManager::SelectToPlay.subscribe(this, &SoundManager::selectToPlayHandler);
    EventManager::StartRace.subscribe(this, &SoundManager::startRaceHandler);
    EventManager::RaceTimeOut.subscribe(this, &SoundManager::raceTimeOutHandler);
    EventManager::AbortRaceTimeOut.subscribe(this, &SoundManager::abortRaceTimeOutHandler);
    EventManager::RaceDead.subscribe(this, &SoundManager::raceDeadHandler);
    EventManager::SaveMe.subscribe(this, &SoundManager::saveMeHandler);
    EventManager::DeadEnd.subscribe(this, &SoundManager::deadEndHandler);
    EventManager::EndScoreCounting.subscribe(this, &SoundManager::endScoreCountingHandler);
    EventManager::EndRace.subscribe(this, &SoundManager::endRaceHandler);
    EventManager::EnableSlipSteam.subscribe(this, &SoundManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.subscribe(this, &SoundManager::disableSlipSteamHandler);
    EventManager::AddCombo.subscribe(this, &SoundManager::addComboHandler);
    EventManager::EnableTurbo.subscribe(this, &SoundManager::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &SoundManager::disableTurboHandler);
    EventManager::PlayerHit.subscribe(this, &SoundManager::playerHitHandler);
    EventManager::OpponentHit.subscribe(this, &SoundManager::opponentHitHandler);
    EventManager::OpponentExplosion.subscribe(this, &SoundManager::opponentExplosionHandler);
    EventManager::CheckpointCrossing.subscribe(this, &SoundManager::checkpointCrossingHandler);
    EventManager::TakeTurbo.subscribe(this, &SoundManager::takeTurboHandler);
    EventManager::TakeCoin.subscribe(this, &SoundManager::takeCoinHandler);
    EventManager::RampStart.subscribe(this, &SoundManager::rampStartHandler);
    EventManager::RampEnd.subscribe(this, &SoundManager::rampEndHandler);
    EventManager::TutorialCowntDown.subscribe(this, &SoundManager::tutorialCowntDownHandler);
    EventManager::UnSuspend.subscribe(this, &SoundManager::unSuspendHandler);
    EventManager::UnlockPlayer.subscribe(this, &SoundManager::unlockPlayerHandler);
    EventManager::Loading.subscribe(this, &SoundManager::loadingHandler);
    EventManager::SwitchSound.subscribe(this, &SoundManager::switchSoundHandler);
    EventManager::PauseAudioListener.subscribe(this, &SoundManager::pauseAudioListenerHandler);
    EventManager::UnpauseAudioListener.subscribe(this, &SoundManager::unpauseAudioListenerHandler);
    // Remembered as the target of later fades. It has to be read before one begins, as fadeIn()
    // sets the slot's volume to 0 first.
    if (idle != nullptr) idleVolume = idle->volume();
    updateAudioListener();
}

void SoundManager::onDisable() {
    // The listener captures this object, so it is replaced by an empty one before the object stops
    // handling events.
    engine::UIButton::setClickListener({});
    EventManager::SelectToPlay.unsubscribe(this, &SoundManager::selectToPlayHandler);
    EventManager::StartRace.unsubscribe(this, &SoundManager::startRaceHandler);
    EventManager::RaceTimeOut.unsubscribe(this, &SoundManager::raceTimeOutHandler);
    EventManager::AbortRaceTimeOut.unsubscribe(this, &SoundManager::abortRaceTimeOutHandler);
    EventManager::RaceDead.unsubscribe(this, &SoundManager::raceDeadHandler);
    EventManager::SaveMe.unsubscribe(this, &SoundManager::saveMeHandler);
    EventManager::DeadEnd.unsubscribe(this, &SoundManager::deadEndHandler);
    EventManager::EndScoreCounting.unsubscribe(this, &SoundManager::endScoreCountingHandler);
    EventManager::EndRace.unsubscribe(this, &SoundManager::endRaceHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &SoundManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.unsubscribe(this, &SoundManager::disableSlipSteamHandler);
    EventManager::AddCombo.unsubscribe(this, &SoundManager::addComboHandler);
    EventManager::EnableTurbo.unsubscribe(this, &SoundManager::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &SoundManager::disableTurboHandler);
    EventManager::PlayerHit.unsubscribe(this, &SoundManager::playerHitHandler);
    EventManager::OpponentHit.unsubscribe(this, &SoundManager::opponentHitHandler);
    EventManager::OpponentExplosion.unsubscribe(this, &SoundManager::opponentExplosionHandler);
    EventManager::CheckpointCrossing.unsubscribe(this, &SoundManager::checkpointCrossingHandler);
    EventManager::TakeTurbo.unsubscribe(this, &SoundManager::takeTurboHandler);
    EventManager::TakeCoin.unsubscribe(this, &SoundManager::takeCoinHandler);
    EventManager::RampStart.unsubscribe(this, &SoundManager::rampStartHandler);
    EventManager::RampEnd.unsubscribe(this, &SoundManager::rampEndHandler);
    EventManager::TutorialCowntDown.unsubscribe(this, &SoundManager::tutorialCowntDownHandler);
    EventManager::UnSuspend.unsubscribe(this, &SoundManager::unSuspendHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &SoundManager::unlockPlayerHandler);
    EventManager::Loading.unsubscribe(this, &SoundManager::loadingHandler);
    EventManager::SwitchSound.unsubscribe(this, &SoundManager::switchSoundHandler);
    EventManager::PauseAudioListener.unsubscribe(this, &SoundManager::pauseAudioListenerHandler);
    EventManager::UnpauseAudioListener.unsubscribe(this, &SoundManager::unpauseAudioListenerHandler);
}

// Both steps run each frame and decide for themselves whether the state of the race calls for
// them.
void SoundManager::update() {
    followSpeed();
    warnTime();
}

// The engine loops are pitched by the racer's forward speed, so speed is heard. Outside a race,
// or in a race paused on the spot, the loops keep the pitch they have.
void SoundManager::followSpeed() {
    Player* player = GameplayData::Player;
    if (player == nullptr || player->rb == nullptr || GameplayData::Offgame() || GameplayData::Pause())
        return;
    // Keeps the divisor at 1 or more, so a top speed of 0 does not divide by zero.
    const float top = std::max(GameplayData::SpeedMaxPlayer, 1.0f);
    // Only speed along Z counts, in either direction, and anything above the top speed is held at
    // 1. Moving at 30 with a top speed of 60 gives 0.5, a pitch halfway between the minimum and
    // the maximum.
    const float along = std::clamp(std::abs(player->rb->velocity().z) / top, 0.0f, 1.0f);
    const float pitch = enginePitchMin + (enginePitchMax - enginePitchMin) * along;
    // Loops that are silent now are pitched too, so a change from one to another starts at the
    // right pitch.
    for (Slot loop : {idle, idleSlipsteam, idleTurbo})
        if (loop != nullptr) loop->setPitch(pitch);
}

// One beep per second in the countdown's last seconds of a race (not in the tutorial, whose
// clock stands still, nor in a turbo, which cannot time out).
void SoundManager::warnTime() {
    // Clearing the last second makes the next countdown beep from its first second. The value -1
    // cannot match a real one, because the seconds compared below are at least 1.
    if (GameplayData::GameplayState != RaceState::Racing || GameplayData::IsTurboEnabled ||
        GameplayData::TutorialActive) {
        lastWarningSecond = -1;
        return;
    }
    const float left = GameplayData::CheckpointTime - GameplayData::RaceTime;
    // Also clears the last second when the time left climbs back above the warning range, so the
    // same seconds can beep again later.
    if (left <= 0.0f || left > timeWarningSeconds) {
        lastWarningSecond = -1;
        return;
    }
    // Rounded up, so the value changes once per second: 2.9 and 2.1 both give 3 and share one
    // beep, and 2.0 gives 2 and beeps again.
    const int second = static_cast<int>(std::ceil(left));
    if (second == lastWarningSecond) return;
    lastWarningSecond = second;
    play(timeWarning);
}

// ---- Events ----------------------------------------------------------------------------------

void SoundManager::selectToPlayHandler(void* /*sender*/, SelectToPlayEventArgs& /*args*/) {
    // The two start sounds play at once, while the engine loop waits 2 s and then rises over 80
    // frames.
    play(startRace);
    play(bttStartRace);
    startRoutine(fadeInDelayed(idle, idleVolume, 2.0f, 80));
}

// A time-out left from the last race would keep dropping delayed sounds and ignoring front hits.
void SoundManager::startRaceHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {
    raceTimeOut = false;
}

void SoundManager::raceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The flag raised after this also stops engine sounds that are still waiting, so none of them
    // replaces the end sound.
    playExclusive(endRace);
    raceTimeOut = true;
}

// The race goes on, so the loop returns at once and delayed sounds and hits count again.
void SoundManager::abortRaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    playExclusive(idle);
    raceTimeOut = false;
}

// This sound is ended by either answer: saveMeHandler() when the race continues, or
// deadEndHandler() when it does not.
void SoundManager::raceDeadHandler(void* /*sender*/, RaceDeadEventArgs& /*args*/) {
    play(saveMe);
}

void SoundManager::saveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    stop(saveMe);
    // The loop fades back in over 40 frames instead of cutting in at full volume.
    startRoutine(fadeIn(idle, idleVolume, 40));
    raceTimeOut = false;
}

void SoundManager::deadEndHandler(void* /*sender*/, EventArgs& /*args*/) {
    stop(saveMe);
    // Delays count from this event, not from the sound before: the score starts at 0.2 s, the
    // first text at 0.3 s, and the others follow 0.2 s apart.
    const std::pair<Slot, float> sequence[] = {{score, 0.2f},       {resultText1, 0.3f}, {resultText2, 0.5f},
                                               {resultText3, 0.7f}, {resultText4, 0.9f}, {resultText5, 1.1f}};
    // The handles are kept so that endRaceHandler() can cancel sounds still waiting if the player
    // leaves the results early.
    for (const auto& [audio, delay] : sequence)
        scoreRoutines.push_back(startRoutine(playDelayedScore(audio, delay)));
}

void SoundManager::endScoreCountingHandler(void* /*sender*/, EventArgs& /*args*/) {
    stop(score);
}

void SoundManager::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    for (Slot audio : {score, resultText1, resultText2, resultText3, resultText4, resultText5})
        stop(audio);
    stopGameplayEffects();
    // Stopping the slots is not enough, since a routine still in its delay would start its sound
    // after the results are gone.
    for (engine::RoutineHandle routine : scoreRoutines)
        stopRoutine(routine);
    scoreRoutines.clear();
}

void SoundManager::enableSlipSteamHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Outside the engine channel, so it goes on sounding while the loop below replaces the engine
    // sound.
    play(startSlipsteam);
    playExclusive(idleSlipsteam);
}

void SoundManager::disableSlipSteamHandler(void* /*sender*/, EventArgs& /*args*/) {
    // A hit can end the slipstream. Within 0.1 s of one, the hit sound holds the engine channel
    // and the idle loop would cut it off, so only the slipstream loop is stopped. A turbo or a
    // time-out keeps its own sound in the same way.
    const bool hitJustNow = engine::Time::time() - playerHitTime <= 0.1f;
    if (!raceTimeOut && !GameplayData::IsTurboEnabled && !hitJustNow)
        playExclusive(idle);
    else
        stop(idleSlipsteam);
}

void SoundManager::addComboHandler(void* /*sender*/, AddComboEventArgs& /*args*/) {
    if (GameplayData::IsTurboEnabled) return;
    // Each step of the combo raises the pitch by 0.12, so a combo of 3 plays at 1.36.
    if (combo != nullptr) combo->setPitch(1.0f + static_cast<float>(GameplayData::ComboAmount) * 0.12f);
    play(combo);
}

void SoundManager::enableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (music != nullptr) music->setPitch(pitchInTurbo);
    // The start sound has the channel for 1 s, then idleTurbo replaces it. The second loop joins
    // at 0.2 s on top of both. A hit or a time-out during either wait drops the sound that is
    // waiting.
    playExclusive(startTurbo);
    startRoutine(playDelayedExclusive(idleTurbo, 1.0f));
    startRoutine(playDelayed(idleTurbo2, 0.2f));
}

void SoundManager::disableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Restored before the time-out check, so the music returns to normal pitch even when the race
    // has run out of time.
    if (music != nullptr) music->setPitch(1.0f);
    stop(idleTurbo2);
    if (raceTimeOut) return;
    // Without an end sound there is nothing to wait for, so the idle loop returns at once and not
    // after 1 s.
    if (endTurbo == nullptr) {
        playExclusive(idle);
        return;
    }
    playExclusive(endTurbo);
    startRoutine(playDelayedExclusive(idle, 1.0f));
}

void SoundManager::playerHitHandler(void* /*sender*/, PlayerHitEventArgs& args) {
    // A hit ignored here does not update playerHitTime either, so it cannot drop engine sounds
    // that are waiting.
    if (!args.FrontHit() || raceTimeOut) return;
    if (hitPlayerFront != nullptr) {
        playExclusive(hitPlayerFront);
        startRoutine(delayEndHit(3.0f));
    } else {
        playExclusive(idle);
    }
    // Noting the time also cancels earlier delayed engine sounds, such as the turbo loop. The wait
    // started above survives, because delayEndHit() yields only to a strictly later hit.
    playerHitTime = engine::Time::time();
}

void SoundManager::opponentHitHandler(void* /*sender*/, OpponentHitEventArgs& args) {
    if (args.BackHit()) {
        play(hitFront);
        return;
    }
    // A side contact reports for several steps; one sound per opponent and touch.
    const float now = engine::Time::time();
    // After a contact at 5.00, one from the same opponent at 5.05 is silent, while a different
    // opponent at 5.05 is heard at once.
    if (args.MyTransform() == hitTransform && now - opponentHitTime <= 0.1f) return;
    opponentHitTime = now;
    hitTransform = args.MyTransform();
    play(hitSide);
}

void SoundManager::opponentExplosionHandler(void* /*sender*/, OpponentExplosionEventArgs& /*args*/) {
    playClon(explosion);
}

void SoundManager::checkpointCrossingHandler(void* /*sender*/, EventArgs& /*args*/) {
    play(checkpoint);
}
void SoundManager::takeTurboHandler(void* /*sender*/, TakeTurboEventArgs& /*args*/) {
    play(item);
}
void SoundManager::takeCoinHandler(void* /*sender*/, TakeCoinEventArgs& /*args*/) {
    play(coin);
}

// The idle sound starts together with the start sound and lasts until rampEndHandler() stops it.
void SoundManager::rampStartHandler(void* /*sender*/, EventArgs& /*args*/) {
    play(rampStart);
    play(rampIdle);
}

void SoundManager::rampEndHandler(void* /*sender*/, EventArgs& /*args*/) {
    play(rampEnd);
    stop(rampIdle);
}

void SoundManager::tutorialCowntDownHandler(void* /*sender*/, TutorialCowntDownEventArgs& /*args*/) {
    play(countDown);
}
// Returning from a suspended game uses the same countdown sound as the tutorial.
void SoundManager::unSuspendHandler(void* /*sender*/, EventArgs& /*args*/) {
    play(countDown);
}

void SoundManager::unlockPlayerHandler(void* /*sender*/, UnlockPlayerEventArgs& /*args*/) {
    // Racers unlocked while the game loads are the saved ones being restored, not a purchase.
    if (loading >= 1.0f) play(buy);
}

// Kept for unlockPlayerHandler(), which stays silent until the progress reaches 1.
void SoundManager::loadingHandler(void* /*sender*/, LoadingEventArgs& args) {
    loading = args.Progress();
}

void SoundManager::switchSoundHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The new setting must be saved before updateAudioListener() runs, because that reads it back
    // to choose between pausing and playing.
    Database::SaveSound(!Database::LoadSound());
    Database::SaveToDisk();
    updateAudioListener();
}

void SoundManager::pauseAudioListenerHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Leaves the saved switch alone, so the player's choice is still there when the pause ends.
    engine::AudioListener::setPause(true);
}

// The end of an advertisement gives the output back only to a player who has the sound on; with
// the switch off, the sources paused under it stay silent.
void SoundManager::unpauseAudioListenerHandler(void* /*sender*/, EventArgs& /*args*/) {
    updateAudioListener();
}
