// The game's event bus: one static event per name, its raise operation, and a registry of all
// events for tests and tools. Components talk through these instead of calling each other.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/Event.h"
#include "game/events/EventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/LoadingEventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SelectionEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/events/TutorialEventArgs.h"

// The handler type of each event: a list of (object, member function) subscriptions.
using SelectToPlayEventHandler = Event<SelectToPlayEventArgs>;
using ClickToPlayEventHandler = Event<EventArgs>;
using StartRaceEventHandler = Event<StartRaceEventArgs>;
using EndRaceEventHandler = Event<EventArgs>;
using CheckpointCrossingEventHandler = Event<EventArgs>;
using RaceTimeOutEventHandler = Event<EventArgs>;
using AbortRaceTimeOutEventHandler = Event<EventArgs>;
using RaceDeadEventHandler = Event<RaceDeadEventArgs>;
using DeadEndEventHandler = Event<EventArgs>;
using SaveMeEventHandler = Event<EventArgs>;
using PauseSaveMeTimerEventHandler = Event<EventArgs>;
using PauseEventHandler = Event<PauseEventArgs>;
using ResumeEventHandler = Event<EventArgs>;
using UnSuspendEventHandler = Event<EventArgs>;
using DoubleScoreCoinsHandler = Event<EventArgs>;
using EndScoreCountingEventHandler = Event<EventArgs>;
using TakeTurboEventHandler = Event<TakeTurboEventArgs>;
using EnableTurboEventHandler = Event<EventArgs>;
using DisableTurboEventHandler = Event<EventArgs>;
using EnableImmuneEventHandler = Event<EventArgs>;
using DisableImmuneEventHandler = Event<EventArgs>;
using AddComboEventHandler = Event<AddComboEventArgs>;
using EnableSlipSteamEventHandler = Event<EventArgs>;
using AddSlipSteamEventHandler = Event<EventArgs>;
using DisableSlipSteamEventHandler = Event<EventArgs>;
using GetItemSlipSteamEventHandler = Event<GetItemSlipSteamEventArgs>;
using AddTimeEventHandler = Event<AddTimeEventArgs>;
using AddTurboMetersEventHandler = Event<AddTurboMetersEventArgs>;
using AddComboMetersEventHandler = Event<AddComboMetersEventArgs>;
using AddExplosionMetersEventHandler = Event<AddExplosionMetersEventArgs>;
using TakeCoinEventHandler = Event<TakeCoinEventArgs>;
using ChangeThemeEventHandler = Event<EventArgs>;
using PlayerHitEventHandler = Event<PlayerHitEventArgs>;
using PlayerHitEndedEventHandler = Event<EventArgs>;
using OpponentHitEventHandler = Event<OpponentHitEventArgs>;
using OpponentExplosionEventHandler = Event<OpponentExplosionEventArgs>;
using CameraShakeEventHandler = Event<EventArgs>;
using JumpRampEventHandler = Event<EventArgs>;
using RampStartEventHandler = Event<EventArgs>;
using RampEndEventHandler = Event<EventArgs>;
using JumpStartEventHandler = Event<EventArgs>;
using JumpEndEventHandler = Event<EventArgs>;
using PlayerFallEventHandler = Event<EventArgs>;
using OpponentShotEventHandler = Event<OpponentShotEventArgs>;
using ShotHitPlayerEventHandler = Event<ShotHitPlayerEventArgs>;
using PlayerInputKeyEventHandler = Event<PlayerInputKeyEventArgs>;
using PlayerChangeLaneEventHandler = Event<PlayerChangeLaneEventArgs>;
using NextLaneEventHandler = Event<NextLaneEventArgs>;
using OpponentRandomChangeLaneEventHandler = Event<OpponentRandomChangeLaneEventArgs>;
using SelectionInputKeyEventHandler = Event<SelectionInputKeyEventArgs>;
using OnInitializeSpawnHandler = Event<InitializeSpawnEventArgs>;
using OnInitializeOpponentHandler = Event<InitializeOpponentEventArgs>;
using AskForFreeObjEventHandler = Event<AskForFreeObjEventArgs>;
using SpawnFreeObjEventHandler = Event<SpawnFreeObjEventArgs>;
using ReleaseObjEventHandler = Event<ReleaseObjEventArgs>;
using SpawnItemEventHandler = Event<EventArgs>;
using SpawnCheckpointEventHandler = Event<SpawnCheckpointEventArgs>;
using SpawnOpponentEventHandler = Event<SpawnOpponentEventArgs>;
using AskForFreeBlockEventHandler = Event<AskForFreeBlockEventArgs>;
using PlaceBlockEventHandler = Event<PlaceBlockEventArgs>;
using ReleaseBlockEventHandler = Event<ReleaseBlockEventArgs>;
using StartTutorialEventHandler = Event<EventArgs>;
using EndTutorialEventHandler = Event<EventArgs>;
using StartTutorialStepEventHandler = Event<StartTutorialStepEventArgs>;
using StartTutorialStateEventHandler = Event<StartTutorialStateEventArgs>;
using TutorialCowntDownEventHandler = Event<TutorialCowntDownEventArgs>;
using FocusPlayerEventHandler = Event<FocusPlayerEventArgs>;
using BuyPlayerWithCoinsEventHandler = Event<BuyPlayerWithCoinsEventArgs>;
using UnlockPlayerEventHandler = Event<UnlockPlayerEventArgs>;
using UpgradeSpeedEventHandler = Event<UpgradeEventArgs>;
using UpgradeTurboEventHandler = Event<UpgradeEventArgs>;
using UpgradeComboEventHandler = Event<UpgradeEventArgs>;
using UpgradeHitEventHandler = Event<UpgradeEventArgs>;
using SaveCoinsEventHandler = Event<EventArgs>;
using UpdateUIHighscoreEventHandler = Event<EventArgs>;
using LoadingEventHandler = Event<LoadingEventArgs>;
using LoadingEndedEventHandler = Event<EventArgs>;
using SwitchSoundEventHandler = Event<EventArgs>;
using PauseAudioListenerEventHandler = Event<EventArgs>;
using UnpauseAudioListenerEventHandler = Event<EventArgs>;
using InitGameCenterEventHandler = Event<EventArgs>;
using RevMobFailedEventHandler = Event<EventArgs>;

// Every member is static, so one set of events serves the whole process, and no reset is declared
// for when a race or screen ends. The members are only declared in this header, and each needs
// exactly one definition in a source file. A new event therefore takes a handler alias, a member,
// its definition, an On function and an entry in allEvents. If that entry is forgotten, the event
// can still be raised, but tests and tools that walk allEvents do not see it.
class EventManager {
public:
    // Turns an attempt to create an instance into a compile error; an instance would hold nothing,
    // as there are no per-object members.
    EventManager() = delete;

    // Race flow.
    static SelectToPlayEventHandler SelectToPlay;
    // A class cannot give a data member and a function the same name, hence the On prefix:
    // components subscribe to ClickToPlay, and OnClickToPlay raises it. The same pairing holds for
    // the other events.
    static ClickToPlayEventHandler ClickToPlay;
    static StartRaceEventHandler StartRace;
    // The aliases do not create distinct types. EndRace, RaceTimeOut and the other
    // Event<EventArgs> members share one type, so a handler attached to the wrong one of them
    // still compiles.
    static EndRaceEventHandler EndRace;
    static CheckpointCrossingEventHandler CheckpointCrossing;
    static RaceTimeOutEventHandler RaceTimeOut;
    static AbortRaceTimeOutEventHandler AbortRaceTimeOut;
    static RaceDeadEventHandler RaceDead;
    static DeadEndEventHandler DeadEnd;
    static SaveMeEventHandler SaveMe;
    static PauseSaveMeTimerEventHandler PauseSaveMeTimer;
    static PauseEventHandler Pause;
    static ResumeEventHandler Resume;
    static UnSuspendEventHandler UnSuspend;
    // This alias lacks the word Event that most of the others have, so a text search for
    // EventHandler misses it.
    static DoubleScoreCoinsHandler DoubleScoreCoins;
    static EndScoreCountingEventHandler EndScoreCounting;
    // Boosts, meters and time.
    static TakeTurboEventHandler TakeTurbo;
    static EnableTurboEventHandler EnableTurbo;
    // Turbo, immune and slipstream each use separate enable and disable events without a payload.
    // No current on/off state is declared here, so a component that subscribes after EnableTurbo
    // was raised has to learn from elsewhere that the turbo is already on.
    static DisableTurboEventHandler DisableTurbo;
    static EnableImmuneEventHandler EnableImmune;
    static DisableImmuneEventHandler DisableImmune;
    static AddComboEventHandler AddCombo;
    static EnableSlipSteamEventHandler EnableSlipSteam;
    static AddSlipSteamEventHandler AddSlipSteam;
    static DisableSlipSteamEventHandler DisableSlipSteam;
    static GetItemSlipSteamEventHandler GetItemSlipSteam;
    static AddTimeEventHandler AddTime;
    static AddTurboMetersEventHandler AddTurboMeters;
    // Separate from AddCombo: this event carries a float score, AddCombo an int amount. A
    // subscriber to one is not called when the other is raised.
    static AddComboMetersEventHandler AddComboMeters;
    static AddExplosionMetersEventHandler AddExplosionMeters;
    static TakeCoinEventHandler TakeCoin;
    static ChangeThemeEventHandler ChangeTheme;
    // Collisions, jumps and shots.
    static PlayerHitEventHandler PlayerHit;
    // Carries no data, so a subscriber that needs the side or contact point of the hit when it
    // ends must keep them from PlayerHit.
    static PlayerHitEndedEventHandler PlayerHitEnded;
    static OpponentHitEventHandler OpponentHit;
    static OpponentExplosionEventHandler OpponentExplosion;
    static CameraShakeEventHandler CameraShake;
    static JumpRampEventHandler JumpRamp;
    static RampStartEventHandler RampStart;
    static RampEndEventHandler RampEnd;
    static JumpStartEventHandler JumpStart;
    static JumpEndEventHandler JumpEnd;
    static PlayerFallEventHandler PlayerFall;
    static OpponentShotEventHandler OpponentShot;
    static ShotHitPlayerEventHandler ShotHitPlayer;
    // Lanes and input.
    static PlayerInputKeyEventHandler PlayerInputKey;
    static PlayerChangeLaneEventHandler PlayerChangeLane;
    // A request: the subscribers work on the record that the caller gets back. With two
    // subscribers that both answer, the later call to setNewLane wins, so the order of
    // subscription can decide the result.
    static NextLaneEventHandler NextLane;
    static OpponentRandomChangeLaneEventHandler OpponentRandomChangeLane;
    static SelectionInputKeyEventHandler SelectionInputKey;
    // Spawning, pools and track.
    static OnInitializeSpawnHandler InitializeSpawn;
    // The alias begins with On, but this is the event to subscribe to; the raise operation is the
    // function OnInitializeOpponent.
    static OnInitializeOpponentHandler InitializeOpponent;
    static AskForFreeObjEventHandler AskForFreeObj;
    static SpawnFreeObjEventHandler SpawnFreeObj;
    static ReleaseObjEventHandler ReleaseObj;
    static SpawnItemEventHandler SpawnItem;
    static SpawnCheckpointEventHandler SpawnCheckpoint;
    static SpawnOpponentEventHandler SpawnOpponent;
    static AskForFreeBlockEventHandler AskForFreeBlock;
    static PlaceBlockEventHandler PlaceBlock;
    static ReleaseBlockEventHandler ReleaseBlock;
    // Tutorial.
    static StartTutorialEventHandler StartTutorial;
    static EndTutorialEventHandler EndTutorial;
    static StartTutorialStepEventHandler StartTutorialStep;
    static StartTutorialStateEventHandler StartTutorialState;
    static TutorialCowntDownEventHandler TutorialCowntDown;
    // Selection, shop and progress.
    static FocusPlayerEventHandler FocusPlayer;
    static BuyPlayerWithCoinsEventHandler BuyPlayerWithCoins;
    static UnlockPlayerEventHandler UnlockPlayer;
    static UpgradeSpeedEventHandler UpgradeSpeed;
    // The four upgrade events share UpgradeEventArgs, whose raise operations take just the focused
    // player. What is being upgraded is told by the event alone, so one handler attached to
    // several of them cannot learn it from the arguments.
    static UpgradeTurboEventHandler UpgradeTurbo;
    static UpgradeComboEventHandler UpgradeCombo;
    static UpgradeHitEventHandler UpgradeHit;
    static SaveCoinsEventHandler SaveCoins;
    static UpdateUIHighscoreEventHandler UpdateUIHighscore;
    // Loading, sound, ads and services.
    static LoadingEventHandler Loading;
    static LoadingEndedEventHandler LoadingEnded;
    static SwitchSoundEventHandler SwitchSound;
    static PauseAudioListenerEventHandler PauseAudioListener;
    static UnpauseAudioListenerEventHandler UnpauseAudioListener;
    static InitGameCenterEventHandler InitGameCenter;
    static RevMobFailedEventHandler RevMobFailed;

    // Raise operations: build the record (none when nobody listens) and call every subscriber with
    // sender = nullptr. Requests return the record after all subscribers ran, or nullopt when
    // nobody listens.
    // Race flow.
    static void OnSelectToPlay(int selectedPlayer, float waitTime);
    static void OnClickToPlay();
    // Takes the race settings as one struct, so a new setting can be added to RaceSetup without
    // changing this signature or its callers.
    static void OnStartRace(const RaceSetup& setup);
    static void OnEndRace();
    // The subscribers run inside this call, so their work is finished when it returns. A handler
    // that raises another event nests that event's subscribers within this one.
    static void OnCheckpointCrossing();
    static void OnRaceTimeOut();
    static void OnAbortRaceTimeOut();
    // The spelling cowntDown is used throughout, also in TutorialCowntDown, so a search for the
    // usual spelling finds neither.
    static void OnRaceDead(float cowntDown);
    static void OnDeadEnd();
    static void OnSaveMe();
    static void OnPauseSaveMeTimer();
    static void OnPause(bool smoothPause);
    // Unlike OnPause, it has no smoothPause flag. A subscriber that must undo a smooth pause
    // differently has to remember the flag from the Pause event.
    static void OnResume();
    static void OnUnSuspend();
    static void OnDoubleScoreCoins();
    static void OnEndScoreCounting();
    // Boosts, meters and time.
    static void OnTakeTurbo(engine::GameObject* turboObj);
    static void OnEnableTurbo();
    static void OnDisableTurbo();
    static void OnEnableImmune();
    static void OnDisableImmune();
    static void OnAddCombo(int amount);
    static void OnEnableSlipSteam();
    static void OnAddSlipSteam();
    static void OnDisableSlipSteam();
    static void OnGetItemSlipSteam(int enemyID);
    static void OnAddTime(float extraTime);
    static void OnAddTurboMeters(float score);
    // The three meter calls have identical signatures, so passing a score to the wrong meter
    // compiles. An int passed here converts to float and still raises AddComboMeters, not
    // AddCombo.
    static void OnAddComboMeters(float score);
    static void OnAddExplosionMeters(float score);
    static void OnTakeCoin(engine::GameObject* coinObj);
    static void OnChangeTheme();
    // Collisions, jumps and shots.
    static void OnPlayerHit(bool frontHit, bool leftHit, glm::vec3 contactPoint,
                            engine::Transform* myTransform);
    static void OnPlayerHitEnded();
    // The caller evaluates the arguments before the check for subscribers, so a contact point that
    // is costly to compute costs the same when nobody listens.
    static void OnOpponentHit(bool backHit, glm::vec3 contactPoint, engine::Transform* myTransform);
    static void OnOpponentExplosion(engine::Transform* myTransform, bool otherIsPlayer);
    static void OnCameraShake();
    static void OnJumpRamp();
    static void OnRampStart();
    static void OnRampEnd();
    static void OnJumpStart();
    static void OnJumpEnd();
    static void OnPlayerFall();
    static void OnOpponentShot(engine::Transform* particleParent);
    static void OnShotHitPlayer(engine::GameObject* shot);
    // Lanes and input.
    static void OnPlayerInputKey(InputAction inputAction);
    // Passes the new lane alone; a subscriber that needs the lane being left must have stored it
    // earlier.
    static void OnPlayerChangeLane(Lane* newLane);
    // Has three outcomes to tell apart. With no subscriber the result is nullopt; with subscribers
    // that set nothing it is a record whose NewLane() is null; otherwise NewLane() is the answer.
    // A caller must therefore test the optional first and the pointer second, since a filled
    // optional alone does not mean that a neighbour exists.
    static std::optional<NextLaneEventArgs> OnNextLane(Lane* currentLane, InputAction action);
    // Returns nothing, so the caller does not learn whether an opponent took the lane. The
    // record's done flag serves the subscribers among themselves.
    static void OnOpponentRandomChangeLane(Lane* newLane);
    // Uses the same InputAction type as OnPlayerInputKey but a separate event, so an action sent
    // here does not reach the PlayerInputKey subscribers.
    static void OnSelectionInputKey(InputAction inputAction);
    // Spawning, pools and track.
    static void OnInitializeSpawn(const std::vector<SpawnObj>* spawnList);
    // The order is time range, odds, distance range, with the minimum first in each range. int and
    // float convert implicitly, so swapped arguments compile: passing 2.5 as odds arrives as 2.
    static void OnInitializeOpponent(float timeMin, float timeMax, int odds, float distMin, float distMax);
    // The result is nullopt when nothing has subscribed yet, so a caller that runs before the
    // answering component must handle that case before it reads the record.
    static std::optional<AskForFreeObjEventArgs> OnAskForFreeObj(PoolObjType type);
    // Also a request, although the caller already holds the object: it gets the record back,
    // whereas OnReleaseObj returns nothing.
    static std::optional<SpawnFreeObjEventArgs> OnSpawnFreeObj(PoolObj* obj);
    static void OnReleaseObj(PoolObj* obj);
    static void OnSpawnItem();
    static void OnSpawnCheckpoint(float score);
    static void OnSpawnOpponent(Lane* laneIni);
    // Asks by theme, while OnPlaceBlock and OnReleaseBlock take a particular block. Of the three,
    // this is the one with an optional result to check.
    static std::optional<AskForFreeBlockEventArgs> OnAskForFreeBlock(ThemeId themeID);
    static void OnPlaceBlock(Block* block);
    static void OnReleaseBlock(Block* block);
    // Tutorial.
    static void OnStartTutorial();
    static void OnEndTutorial();
    static void OnStartTutorialStep(TutorialStep step);
    static void OnStartTutorialState(TutorialState state);
    static void OnTutorialCowntDown(float cowntDown);
    // Selection, shop and progress.
    static void OnFocusPlayer(int focusedPlayer);
    static void OnBuyPlayerWithCoins(int player);
    // Takes a plain int like OnBuyPlayerWithCoins, so the compiler does not catch a price or
    // amount passed by mistake.
    static void OnUnlockPlayer(int player);
    static void OnUpgradeSpeed(int focusedPlayer);
    static void OnUpgradeTurbo(int focusedPlayer);
    static void OnUpgradeCombo(int focusedPlayer);
    static void OnUpgradeHit(int focusedPlayer);
    // Passes no amount, so a subscriber has to get the coin total from somewhere other than the
    // record.
    static void OnSaveCoins();
    static void OnUpdateUIHighscore();
    // Loading, sound, ads and services.
    static void OnLoading(float progress);
    // The end of loading has its own event; the signature of OnLoading names no progress value
    // that stands for it.
    static void OnLoadingEnded();
    // Passes no on/off value, so two calls in a row look alike to a subscriber. The audio listener
    // calls below use one event for each direction instead.
    static void OnSwitchSound();
    static void OnPauseAudioListener();
    static void OnUnpauseAudioListener();
    static void OnInitGameCenter();
    static void OnRevMobFailed();

    // Every event of the bus, in catalogue order.
    static std::span<const std::reference_wrapper<EventBase>> allEvents();
    // Subscriptions over all events; zero once every component has let go.
    static std::size_t totalSubscriberCount();
};
