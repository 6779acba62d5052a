// The events of the bus, constant-initialised so that subscribing from any static initialiser is
// safe, and their raise operations.
#include "game/events/EventManager.h"

#include <array>
#include <utility>

namespace {

// The three shapes of a raise. Each ends in Event::raise, the one place every raise passes. With
// nobody listening no record is built, unless a raise hook (the event trace) wants to see the raise.
void raiseEmpty(Event<EventArgs>& event) {
    // No test for subscribers is needed, because there is no record to build and the raise itself
    // returns at once on an empty list. The sender is null here and in the other two shapes, so a
    // handler must not rely on it. The call is synchronous: a handler that raises another event
    // runs all of that event's subscribers before the remaining ones of this event get their turn.
    event.raise(nullptr, EventArgs::Empty);
}

// Args is deduced from the event and Fields from the values, so one template serves records of
// different shapes. The values are taken by copy and handed to the record's constructor in the
// order given, which makes the argument order at each call below part of the contract.
template <class Args, class... Fields>
void raiseNew(Event<Args>& event, Fields... fields) {
    // Both conditions are needed: without the second, an installed hook would miss raises that
    // nobody subscribes to.
    if (!event.hasSubscribers() && !EventBase::traced()) return;
    // Parentheses rather than braces, so the constructor call follows the ordinary conversion
    // rules and braces' ban on narrowing does not apply.
    Args args(fields...);
    // The subscribers all get a reference to this one local record, so a change made by one is
    // seen by the next. It dies when this function returns, so nobody may keep its address.
    event.raise(nullptr, args);
}

// Like raiseNew, but hands the record back so that the caller can read what the subscribers wrote
// into it. With several subscribers the record holds what the last writer left. An empty optional
// means that nobody was subscribed when the request began. A filled one does not prove that a
// reply was written: a subscriber may leave the record alone, and one added through watch() never
// sees it yet counts as a subscriber.
template <class Args, class... Fields>
std::optional<Args> request(Event<Args>& event, Fields... fields) {
    // Read before the raise, because handlers may subscribe or unsubscribe while it runs. If the
    // only handler answers and then unsubscribes itself, the count afterwards is 0, and testing it
    // then would throw the answer away.
    const bool answered = event.hasSubscribers();
    if (!answered && !EventBase::traced()) return std::nullopt;
    Args args(fields...);
    event.raise(nullptr, args);
    // The record was built only for the hook. Returning it would make callers take its initial
    // reply for an answer, so tracing would change how the game behaves.
    if (!answered) return std::nullopt;  // traced, but still no answer
    // Returned by value, so the caller owns its copy and may keep it after the local record is
    // gone.
    return args;
}

}  // namespace

// constinit makes the compiler reject any definition here that would need code at startup. Each
// event begins with a name and no list, and the list is allocated at the first subscription. The
// name is stored as a view and not copied, so it must be text that lives as long as the event, as
// a literal does. A new event needs its definition here, an entry in allEvents() and a raise
// operation.
constinit SelectToPlayEventHandler EventManager::SelectToPlay{"SelectToPlay"};
constinit ClickToPlayEventHandler EventManager::ClickToPlay{"ClickToPlay"};
constinit StartRaceEventHandler EventManager::StartRace{"StartRace"};
constinit EndRaceEventHandler EventManager::EndRace{"EndRace"};
constinit CheckpointCrossingEventHandler EventManager::CheckpointCrossing{"CheckpointCrossing"};
constinit RaceTimeOutEventHandler EventManager::RaceTimeOut{"RaceTimeOut"};
constinit AbortRaceTimeOutEventHandler EventManager::AbortRaceTimeOut{"AbortRaceTimeOut"};
constinit RaceDeadEventHandler EventManager::RaceDead{"RaceDead"};
constinit DeadEndEventHandler EventManager::DeadEnd{"DeadEnd"};
constinit SaveMeEventHandler EventManager::SaveMe{"SaveMe"};
constinit PauseSaveMeTimerEventHandler EventManager::PauseSaveMeTimer{"PauseSaveMeTimer"};
constinit PauseEventHandler EventManager::Pause{"Pause"};
constinit ResumeEventHandler EventManager::Resume{"Resume"};
constinit UnSuspendEventHandler EventManager::UnSuspend{"UnSuspend"};
constinit DoubleScoreCoinsHandler EventManager::DoubleScoreCoins{"DoubleScoreCoins"};
constinit EndScoreCountingEventHandler EventManager::EndScoreCounting{"EndScoreCounting"};
constinit TakeTurboEventHandler EventManager::TakeTurbo{"TakeTurbo"};
constinit EnableTurboEventHandler EventManager::EnableTurbo{"EnableTurbo"};
constinit DisableTurboEventHandler EventManager::DisableTurbo{"DisableTurbo"};
constinit EnableImmuneEventHandler EventManager::EnableImmune{"EnableImmune"};
constinit DisableImmuneEventHandler EventManager::DisableImmune{"DisableImmune"};
constinit AddComboEventHandler EventManager::AddCombo{"AddCombo"};
constinit EnableSlipSteamEventHandler EventManager::EnableSlipSteam{"EnableSlipSteam"};
constinit AddSlipSteamEventHandler EventManager::AddSlipSteam{"AddSlipSteam"};
constinit DisableSlipSteamEventHandler EventManager::DisableSlipSteam{"DisableSlipSteam"};
constinit GetItemSlipSteamEventHandler EventManager::GetItemSlipSteam{"GetItemSlipSteam"};
constinit AddTimeEventHandler EventManager::AddTime{"AddTime"};
constinit AddTurboMetersEventHandler EventManager::AddTurboMeters{"AddTurboMeters"};
constinit AddComboMetersEventHandler EventManager::AddComboMeters{"AddComboMeters"};
constinit AddExplosionMetersEventHandler EventManager::AddExplosionMeters{"AddExplosionMeters"};
constinit TakeCoinEventHandler EventManager::TakeCoin{"TakeCoin"};
constinit ChangeThemeEventHandler EventManager::ChangeTheme{"ChangeTheme"};
constinit PlayerHitEventHandler EventManager::PlayerHit{"PlayerHit"};
constinit PlayerHitEndedEventHandler EventManager::PlayerHitEnded{"PlayerHitEnded"};
constinit OpponentHitEventHandler EventManager::OpponentHit{"OpponentHit"};
constinit OpponentExplosionEventHandler EventManager::OpponentExplosion{"OpponentExplosion"};
constinit CameraShakeEventHandler EventManager::CameraShake{"CameraShake"};
constinit JumpRampEventHandler EventManager::JumpRamp{"JumpRamp"};
constinit RampStartEventHandler EventManager::RampStart{"RampStart"};
constinit RampEndEventHandler EventManager::RampEnd{"RampEnd"};
constinit JumpStartEventHandler EventManager::JumpStart{"JumpStart"};
constinit JumpEndEventHandler EventManager::JumpEnd{"JumpEnd"};
constinit PlayerFallEventHandler EventManager::PlayerFall{"PlayerFall"};
constinit OpponentShotEventHandler EventManager::OpponentShot{"OpponentShot"};
constinit ShotHitPlayerEventHandler EventManager::ShotHitPlayer{"ShotHitPlayer"};
constinit PlayerInputKeyEventHandler EventManager::PlayerInputKey{"PlayerInputKey"};
constinit PlayerChangeLaneEventHandler EventManager::PlayerChangeLane{"PlayerChangeLane"};
constinit NextLaneEventHandler EventManager::NextLane{"NextLane"};
constinit OpponentRandomChangeLaneEventHandler EventManager::OpponentRandomChangeLane{
    "OpponentRandomChangeLane"};
constinit SelectionInputKeyEventHandler EventManager::SelectionInputKey{"SelectionInputKey"};
constinit OnInitializeSpawnHandler EventManager::InitializeSpawn{"InitializeSpawn"};
constinit OnInitializeOpponentHandler EventManager::InitializeOpponent{"InitializeOpponent"};
constinit AskForFreeObjEventHandler EventManager::AskForFreeObj{"AskForFreeObj"};
constinit SpawnFreeObjEventHandler EventManager::SpawnFreeObj{"SpawnFreeObj"};
constinit ReleaseObjEventHandler EventManager::ReleaseObj{"ReleaseObj"};
constinit SpawnItemEventHandler EventManager::SpawnItem{"SpawnItem"};
constinit SpawnCheckpointEventHandler EventManager::SpawnCheckpoint{"SpawnCheckpoint"};
constinit SpawnOpponentEventHandler EventManager::SpawnOpponent{"SpawnOpponent"};
constinit AskForFreeBlockEventHandler EventManager::AskForFreeBlock{"AskForFreeBlock"};
constinit PlaceBlockEventHandler EventManager::PlaceBlock{"PlaceBlock"};
constinit ReleaseBlockEventHandler EventManager::ReleaseBlock{"ReleaseBlock"};
constinit StartTutorialEventHandler EventManager::StartTutorial{"StartTutorial"};
constinit EndTutorialEventHandler EventManager::EndTutorial{"EndTutorial"};
constinit StartTutorialStepEventHandler EventManager::StartTutorialStep{"StartTutorialStep"};
constinit StartTutorialStateEventHandler EventManager::StartTutorialState{"StartTutorialState"};
constinit TutorialCowntDownEventHandler EventManager::TutorialCowntDown{"TutorialCowntDown"};
constinit FocusPlayerEventHandler EventManager::FocusPlayer{"FocusPlayer"};
constinit BuyPlayerWithCoinsEventHandler EventManager::BuyPlayerWithCoins{"BuyPlayerWithCoins"};
constinit UnlockPlayerEventHandler EventManager::UnlockPlayer{"UnlockPlayer"};
constinit UpgradeSpeedEventHandler EventManager::UpgradeSpeed{"UpgradeSpeed"};
constinit UpgradeTurboEventHandler EventManager::UpgradeTurbo{"UpgradeTurbo"};
constinit UpgradeComboEventHandler EventManager::UpgradeCombo{"UpgradeCombo"};
constinit UpgradeHitEventHandler EventManager::UpgradeHit{"UpgradeHit"};
constinit SaveCoinsEventHandler EventManager::SaveCoins{"SaveCoins"};
constinit UpdateUIHighscoreEventHandler EventManager::UpdateUIHighscore{"UpdateUIHighscore"};
constinit LoadingEventHandler EventManager::Loading{"Loading"};
constinit LoadingEndedEventHandler EventManager::LoadingEnded{"LoadingEnded"};
constinit SwitchSoundEventHandler EventManager::SwitchSound{"SwitchSound"};
constinit PauseAudioListenerEventHandler EventManager::PauseAudioListener{"PauseAudioListener"};
constinit UnpauseAudioListenerEventHandler EventManager::UnpauseAudioListener{"UnpauseAudioListener"};
constinit InitGameCenterEventHandler EventManager::InitGameCenter{"InitGameCenter"};
constinit RevMobFailedEventHandler EventManager::RevMobFailed{"RevMobFailed"};

// For example, OnSelectToPlay(2, 0.5f) deduces the fields as int and float, builds one record from
// (2, 0.5f) and runs the subscribers before it returns. With no subscriber and no hook it returns
// without building anything.
void EventManager::OnSelectToPlay(int selectedPlayer, float waitTime) {
    raiseNew(SelectToPlay, selectedPlayer, waitTime);
}
void EventManager::OnClickToPlay() {
    raiseEmpty(ClickToPlay);
}
// Although setup arrives by reference, raiseNew takes its fields by value, so the setup is copied
// at each call, even when nobody listens. The handlers therefore never work on the caller's own
// object through this path.
void EventManager::OnStartRace(const RaceSetup& setup) {
    raiseNew(StartRace, setup);
}
void EventManager::OnEndRace() {
    raiseEmpty(EndRace);
}
void EventManager::OnCheckpointCrossing() {
    raiseEmpty(CheckpointCrossing);
}
void EventManager::OnRaceTimeOut() {
    raiseEmpty(RaceTimeOut);
}
void EventManager::OnAbortRaceTimeOut() {
    raiseEmpty(AbortRaceTimeOut);
}
void EventManager::OnRaceDead(float cowntDown) {
    raiseNew(RaceDead, cowntDown);
}
void EventManager::OnDeadEnd() {
    raiseEmpty(DeadEnd);
}
void EventManager::OnSaveMe() {
    raiseEmpty(SaveMe);
}
void EventManager::OnPauseSaveMeTimer() {
    raiseEmpty(PauseSaveMeTimer);
}
// The flag is only passed on to the subscribers. Nothing here remembers that a pause was raised,
// so a second call raises the event again, and OnResume does not check for an earlier pause.
void EventManager::OnPause(bool smoothPause) {
    raiseNew(Pause, smoothPause);
}
void EventManager::OnResume() {
    raiseEmpty(Resume);
}
void EventManager::OnUnSuspend() {
    raiseEmpty(UnSuspend);
}
void EventManager::OnDoubleScoreCoins() {
    raiseEmpty(DoubleScoreCoins);
}
void EventManager::OnEndScoreCounting() {
    raiseEmpty(EndScoreCounting);
}
// The pointer goes through unchecked, so a null given here reaches the handlers as null.
void EventManager::OnTakeTurbo(engine::GameObject* turboObj) {
    raiseNew(TakeTurbo, turboObj);
}
void EventManager::OnEnableTurbo() {
    raiseEmpty(EnableTurbo);
}
void EventManager::OnDisableTurbo() {
    raiseEmpty(DisableTurbo);
}
void EventManager::OnEnableImmune() {
    raiseEmpty(EnableImmune);
}
void EventManager::OnDisableImmune() {
    raiseEmpty(DisableImmune);
}
// Raises are not merged: two calls with 2 run the subscribers twice with 2 each, never once with
// 4.
void EventManager::OnAddCombo(int amount) {
    raiseNew(AddCombo, amount);
}
void EventManager::OnEnableSlipSteam() {
    raiseEmpty(EnableSlipSteam);
}
void EventManager::OnAddSlipSteam() {
    raiseEmpty(AddSlipSteam);
}
void EventManager::OnDisableSlipSteam() {
    raiseEmpty(DisableSlipSteam);
}
void EventManager::OnGetItemSlipSteam(int enemyID) {
    raiseNew(GetItemSlipSteam, enemyID);
}
void EventManager::OnAddTime(float extraTime) {
    raiseNew(AddTime, extraTime);
}
// The three meter operations take the same float but raise separate events, so a subscriber that
// wants the sum of all meters has to subscribe to each of them and add up itself.
void EventManager::OnAddTurboMeters(float score) {
    raiseNew(AddTurboMeters, score);
}
void EventManager::OnAddComboMeters(float score) {
    raiseNew(AddComboMeters, score);
}
void EventManager::OnAddExplosionMeters(float score) {
    raiseNew(AddExplosionMeters, score);
}
void EventManager::OnTakeCoin(engine::GameObject* coinObj) {
    raiseNew(TakeCoin, coinObj);
}
void EventManager::OnChangeTheme() {
    raiseEmpty(ChangeTheme);
}
// The argument order must match the constructor of PlayerHitEventArgs; the compiler would not
// notice if the two flags changed places.
void EventManager::OnPlayerHit(bool frontHit, bool leftHit, glm::vec3 contactPoint,
                               engine::Transform* myTransform) {
    raiseNew(PlayerHit, frontHit, leftHit, contactPoint, myTransform);
}
void EventManager::OnPlayerHitEnded() {
    raiseEmpty(PlayerHitEnded);
}
void EventManager::OnOpponentHit(bool backHit, glm::vec3 contactPoint, engine::Transform* myTransform) {
    raiseNew(OpponentHit, backHit, contactPoint, myTransform);
}
// Here the transform comes first and the flag second, the reverse of their order in OnOpponentHit,
// matching the record's constructor.
void EventManager::OnOpponentExplosion(engine::Transform* myTransform, bool otherIsPlayer) {
    raiseNew(OpponentExplosion, myTransform, otherIsPlayer);
}
void EventManager::OnCameraShake() {
    raiseEmpty(CameraShake);
}
void EventManager::OnJumpRamp() {
    raiseEmpty(JumpRamp);
}
void EventManager::OnRampStart() {
    raiseEmpty(RampStart);
}
void EventManager::OnRampEnd() {
    raiseEmpty(RampEnd);
}
void EventManager::OnJumpStart() {
    raiseEmpty(JumpStart);
}
void EventManager::OnJumpEnd() {
    raiseEmpty(JumpEnd);
}
void EventManager::OnPlayerFall() {
    raiseEmpty(PlayerFall);
}
void EventManager::OnOpponentShot(engine::Transform* particleParent) {
    raiseNew(OpponentShot, particleParent);
}
void EventManager::OnShotHitPlayer(engine::GameObject* shot) {
    raiseNew(ShotHitPlayer, shot);
}
void EventManager::OnPlayerInputKey(InputAction inputAction) {
    raiseNew(PlayerInputKey, inputAction);
}
void EventManager::OnPlayerChangeLane(Lane* newLane) {
    raiseNew(PlayerChangeLane, newLane);
}
// The caller must test the optional before using it, since it is empty when nobody is subscribed
// to NextLane. The lane and the action are the question; the answer comes back inside the returned
// record.
std::optional<NextLaneEventArgs> EventManager::OnNextLane(Lane* currentLane, InputAction action) {
    return request(NextLane, currentLane, action);
}
void EventManager::OnOpponentRandomChangeLane(Lane* newLane) {
    raiseNew(OpponentRandomChangeLane, newLane);
}
void EventManager::OnSelectionInputKey(InputAction inputAction) {
    raiseNew(SelectionInputKey, inputAction);
}
// Only the pointer is passed along, not the list, so the vector must stay alive and unchanged at
// least until this call returns, and longer if a subscriber keeps the pointer.
void EventManager::OnInitializeSpawn(const std::vector<SpawnObj>* spawnList) {
    raiseNew(InitializeSpawn, spawnList);
}
// Five plain numbers in a row convert into one another silently, so a swapped pair such as timeMin
// and timeMax would still compile. Neither the order of minimum and maximum nor the range of odds
// is checked here.
void EventManager::OnInitializeOpponent(float timeMin, float timeMax, int odds, float distMin,
                                        float distMax) {
    raiseNew(InitializeOpponent, timeMin, timeMax, odds, distMin, distMax);
}
// Empty when no subscriber exists to serve the request, which is a different case from a returned
// record whose reply was left unset. Callers have to be ready for both.
std::optional<AskForFreeObjEventArgs> EventManager::OnAskForFreeObj(PoolObjType type) {
    return request(AskForFreeObj, type);
}
// A request as well, unlike OnReleaseObj below, which reports nothing back to its caller.
std::optional<SpawnFreeObjEventArgs> EventManager::OnSpawnFreeObj(PoolObj* obj) {
    return request(SpawnFreeObj, obj);
}
void EventManager::OnReleaseObj(PoolObj* obj) {
    raiseNew(ReleaseObj, obj);
}
void EventManager::OnSpawnItem() {
    raiseEmpty(SpawnItem);
}
void EventManager::OnSpawnCheckpoint(float score) {
    raiseNew(SpawnCheckpoint, score);
}
void EventManager::OnSpawnOpponent(Lane* laneIni) {
    raiseNew(SpawnOpponent, laneIni);
}
// Follows the same path as the object request: the theme goes in, and the subscribers' reply comes
// back in the copied record.
std::optional<AskForFreeBlockEventArgs> EventManager::OnAskForFreeBlock(ThemeId themeID) {
    return request(AskForFreeBlock, themeID);
}
void EventManager::OnPlaceBlock(Block* block) {
    raiseNew(PlaceBlock, block);
}
void EventManager::OnReleaseBlock(Block* block) {
    raiseNew(ReleaseBlock, block);
}
void EventManager::OnStartTutorial() {
    raiseEmpty(StartTutorial);
}
void EventManager::OnEndTutorial() {
    raiseEmpty(EndTutorial);
}
void EventManager::OnStartTutorialStep(TutorialStep step) {
    raiseNew(StartTutorialStep, step);
}
void EventManager::OnStartTutorialState(TutorialState state) {
    raiseNew(StartTutorialState, state);
}
// Raises once per call with the value given; no timer runs here, so whoever calls it sets the pace
// of the count.
void EventManager::OnTutorialCowntDown(float cowntDown) {
    raiseNew(TutorialCowntDown, cowntDown);
}
void EventManager::OnFocusPlayer(int focusedPlayer) {
    raiseNew(FocusPlayer, focusedPlayer);
}
void EventManager::OnBuyPlayerWithCoins(int player) {
    raiseNew(BuyPlayerWithCoins, player);
}
void EventManager::OnUnlockPlayer(int player) {
    raiseNew(UnlockPlayer, player);
}
// The four upgrade operations have the same signature, and only the event named in the body tells
// them apart. When copying one, change that name too, since the compiler may well accept the wrong
// event.
void EventManager::OnUpgradeSpeed(int focusedPlayer) {
    raiseNew(UpgradeSpeed, focusedPlayer);
}
void EventManager::OnUpgradeTurbo(int focusedPlayer) {
    raiseNew(UpgradeTurbo, focusedPlayer);
}
void EventManager::OnUpgradeCombo(int focusedPlayer) {
    raiseNew(UpgradeCombo, focusedPlayer);
}
void EventManager::OnUpgradeHit(int focusedPlayer) {
    raiseNew(UpgradeHit, focusedPlayer);
}
void EventManager::OnSaveCoins() {
    raiseEmpty(SaveCoins);
}
void EventManager::OnUpdateUIHighscore() {
    raiseEmpty(UpdateUIHighscore);
}
// The value is neither clamped nor compared with the previous one, and reaching the end does not
// raise LoadingEnded; that takes a call of its own.
void EventManager::OnLoading(float progress) {
    raiseNew(Loading, progress);
}
void EventManager::OnLoadingEnded() {
    raiseEmpty(LoadingEnded);
}
void EventManager::OnSwitchSound() {
    raiseEmpty(SwitchSound);
}
void EventManager::OnPauseAudioListener() {
    raiseEmpty(PauseAudioListener);
}
void EventManager::OnUnpauseAudioListener() {
    raiseEmpty(UnpauseAudioListener);
}
void EventManager::OnInitGameCenter() {
    raiseEmpty(InitGameCenter);
}
void EventManager::OnRevMobFailed() {
    raiseEmpty(RevMobFailed);
}

// Gives tools one view over events of different record types through their common base. The order
// is that of the list below, and the references are to the live events, so a caller can watch them
// or read their current counts.
std::span<const std::reference_wrapper<EventBase>> EventManager::allEvents() {
    // The size is written out on purpose: a reference_wrapper has no default constructor, so a
    // missing entry fails to compile just as a surplus one does. An event that is defined above
    // but neither listed nor counted here still compiles, and is then absent from every walk over
    // the list. Being static, the array is built at the first call and reused.
    static const std::array<std::reference_wrapper<EventBase>, 82> events{
        SelectToPlay,
        ClickToPlay,
        StartRace,
        EndRace,
        CheckpointCrossing,
        RaceTimeOut,
        AbortRaceTimeOut,
        RaceDead,
        DeadEnd,
        SaveMe,
        PauseSaveMeTimer,
        Pause,
        Resume,
        UnSuspend,
        DoubleScoreCoins,
        EndScoreCounting,
        TakeTurbo,
        EnableTurbo,
        DisableTurbo,
        EnableImmune,
        DisableImmune,
        AddCombo,
        EnableSlipSteam,
        AddSlipSteam,
        DisableSlipSteam,
        GetItemSlipSteam,
        AddTime,
        AddTurboMeters,
        AddComboMeters,
        AddExplosionMeters,
        TakeCoin,
        ChangeTheme,
        PlayerHit,
        PlayerHitEnded,
        OpponentHit,
        OpponentExplosion,
        CameraShake,
        JumpRamp,
        RampStart,
        RampEnd,
        JumpStart,
        JumpEnd,
        PlayerFall,
        OpponentShot,
        ShotHitPlayer,
        PlayerInputKey,
        PlayerChangeLane,
        NextLane,
        OpponentRandomChangeLane,
        SelectionInputKey,
        InitializeSpawn,
        InitializeOpponent,
        AskForFreeObj,
        SpawnFreeObj,
        ReleaseObj,
        SpawnItem,
        SpawnCheckpoint,
        SpawnOpponent,
        AskForFreeBlock,
        PlaceBlock,
        ReleaseBlock,
        StartTutorial,
        EndTutorial,
        StartTutorialStep,
        StartTutorialState,
        TutorialCowntDown,
        FocusPlayer,
        BuyPlayerWithCoins,
        UnlockPlayer,
        UpgradeSpeed,
        UpgradeTurbo,
        UpgradeCombo,
        UpgradeHit,
        SaveCoins,
        UpdateUIHighscore,
        Loading,
        LoadingEnded,
        SwitchSound,
        PauseAudioListener,
        UnpauseAudioListener,
        InitGameCenter,
        RevMobFailed,
    };
    // The span only points into the array, which is valid because the array is static; with a
    // plain local it would dangle.
    return events;
}

// Counts subscriptions and not distinct objects. Three on StartRace and one on Pause give 4, and a
// handler subscribed twice adds 2. Watches are included, as they sit in the same lists. Comparing
// the total before and after a piece of work can show subscriptions left behind, though one added
// and another removed cancel out.
std::size_t EventManager::totalSubscriberCount() {
    std::size_t total = 0;
    // Each wrapper converts to a plain reference, so no event is copied, which EventBase forbids
    // anyway. An event that never had a subscriber has no list and adds 0.
    for (const EventBase& event : allEvents())
        total += event.subscriberCount();
    // During a raise this reflects changes already made by handlers, because each count reads the
    // event's current list and not the one being walked.
    return total;
}
