// String keys the game looks up, with the placeholders each text must use. The caption keys at the
// end are those the scene and window resources show through their localized labels.

const fmt = (...keys) => keys.map((k) => [k, [0, 1]]);
const none = (...keys) => keys.map((k) => [k, []]);
const one = (...keys) => keys.map((k) => [k, [0]]);

const products = [];
for (const P of ['Hint', 'Skip', 'Time']) {
  products.push(...fmt(`${P}Window_Use${P}s`, `${P}Window_Get${P}s`, `${P}Window_Buy${P}s`,
    `${P}Window_${P}sCount_One`, `${P}Window_${P}sCount_Many`, `${P}Window_${P}sCount_NotEnough`,
    `Got${P}s_Message`));
  products.push(...none(`${P}Window_${P}sCount_Zero`, `${P}Window_LoadingAds`,
    `${P}Window_ErrorLoadingAds`, `${P}Window_ErrorViewingAds`, `StoreWindow_${P}sDescription`));
}
const forms = [];
for (const stem of ['Hint', 'UseHint', 'GotHint', 'Skip', 'UseSkip', 'GotSkip', 'Time', 'UseTime', 'GotTime', 'Point']) {
  forms.push(...none(`${stem}_One`, `${stem}_Two`, `${stem}_Five`));
}

export const PLURAL_STEMS = ['Hint', 'UseHint', 'GotHint', 'Skip', 'UseSkip', 'GotSkip', 'Time', 'UseTime', 'GotTime', 'Point'];

export const HINT_STEPS = 8; // hint window texts 0 … 7 (title, then up to seven pictures)

export const REQUIRED_KEYS = new Map([
  ['LanguageName', []],
  ...one('Tutorial_Message1'),
  ...none('Tutorial_Message2', 'Tutorial_Message3', 'Tutorial_Message4'),
  ['Level_RecordMessage', []],
  ...Array.from({ length: 40 }, (_, i) => [`Level_FinishMessage${i}`, []]),
  ...one('UseHint_Message'),
  ...Array.from({ length: HINT_STEPS }, (_, i) => [`HintConfirm_Message${i}`, i === 0 ? [] : [0]]),
  ...Array.from({ length: HINT_STEPS }, (_, i) => [`HintWindow_Message${i}`, []]),
  ...none('RateUs_Message', 'LoadingLevel_Message', 'LoadingLevel_ErrorRepeat', 'LoadingLevel_Error'),
  ...one('LockedHard_Message', 'LockedBlitz_Message', 'LockedThemes_Message', 'LockedDaily_Message'),
  ...none('DailyLevels_Error', 'DailyLevels_LoadingError', 'Leaderboards_ErrorMessage', 'Leaderboards_Title',
    'Leaderboards_Easy', 'Leaderboards_Hard', 'Leaderboards_Empty', 'QuitGame_Message',
    'ThemesDescription_Message', 'DailyDescription_Message', 'BlitzDescription_Message',
    'ResetProgress_Message', 'CompleteAllLevels_Message', 'TimeConfirm_Message',
    'BlitzControl_ScoreTitle', 'BlitzControl_TimeOnLevelTitle', 'BlitzControl_TimeReserveTitle'),
  ['BlitzControl_Level', [0, 1]],
  ...one('BlitzWindow_EasyRecord', 'BlitzWindow_HardRecord', 'PauseWindow_Level'),
  ...fmt('BlitzWindow_EasyDescription', 'BlitzWindow_HardDescription', 'BlitzFinishWindow_RecordMessage'),
  ['BlitzFinishWindow_Message', [0, 1, 2, 3]],
  ...one('SkipWindow_SkipLevel_Zero', 'SkipWindow_SkipLevel_One', 'SkipWindow_SkipLevel_Many'),
  ...fmt('SkipWindow_RequiredSkips_One', 'SkipWindow_RequiredSkips_Many'),
  ...none('SkipWindow_SkipCurrent', 'TimeWindow_Message'),
  ...products,
  ...forms,
  ...none('Appodeal_AnswerYes', 'Appodeal_AnswerNo', 'LoadingIndicator_Label'),
  // Captions of scenes and windows.
  ...none(
    'Lobby_Subtitle', 'Lobby_Easy', 'Lobby_Hard', 'Lobby_Blitz', 'Lobby_Themes', 'Lobby_Daily',
    'Lobby_Store', 'Lobby_Leaderboards', 'Lobby_About', 'Lobby_OurGames',
    'LevelsList_DailyTitle', 'ThemesList_Title', 'ThemesList_Empty',
    'Level_TouchToContinue',
    'MessageDialog_Ok', 'ConfirmDialog_Yes', 'ConfirmDialog_No',
    'PauseWindow_Title', 'PauseWindow_Continue', 'PauseWindow_Exit', 'PauseWindow_Skip',
    'SettingsWindow_Title', 'SettingsWindow_Sound', 'SettingsWindow_Language', 'SettingsWindow_GDPR',
    'SettingsWindow_Privacy', 'LanguagesWindow_Title',
    'HintWindow_Title', 'SkipWindow_Title', 'TimeWindow_Title', 'StoreWindow_Title',
    'StoreWindow_Watch', 'StoreWindow_Buy',
    'BlitzWindow_Title', 'BlitzWindow_Easy', 'BlitzWindow_Hard',
    'BlitzFinishWindow_Title', 'BlitzFinishWindow_Ok',
    'DailyWindow_Title', 'DailyWindow_Easy', 'DailyWindow_Hard', 'DailyWindow_Play',
    'About_Title', 'OrbelGames_Title', 'OrbelGames_LoadingError', 'OrbelGames_TryAgain',
    'CrossPromoWindow_Play', 'DevelopWindow_Title', 'DevelopWindow_Reset',
    'DevelopWindow_CompleteAll', 'DevelopWindow_Skin', 'DevelopWindow_GDPR', 'Common_Close', 'Common_Back',
  ),
  // The texts of the ad and purchase stand-ins, which follow the game's language.
  ...none('Ads_Badge', 'Ads_BannerText', 'Ads_Open', 'Ads_InterstitialText', 'Ads_LearnMore', 'Ads_RewardedTitle',
    'Ads_RewardEarned', 'Purchase_Cancel', 'Purchase_TestNote', 'Purchase_Processing'),
  ...one('Ads_RewardIn'),
]);

// Keys of the consent window, kept in the second strings resource.
export const REQUIRED_GDPR_KEYS = new Map(none(
  'GDPRWindow_Title', 'GDPRWindow_Message', 'GDPRWindow_Yes', 'GDPRWindow_No', 'GDPRWindow_LearnMore',
));

export const DIALOG_KINDS = ['Default', 'Question', 'Lock', 'NoInternet', 'NoAds', 'GDPR', 'Hint', 'Skip',
  'Time', 'BlitzEasy', 'BlitzHard', 'Themes', 'Daily', 'Rate'];

export const WINDOW_ICONS = [...DIALOG_KINDS.map((k) => `${k.toLowerCase()}_icon`), 'blitzhard_icon_large',
  'blitzeasy_icon_large', 'logo', 'app_icon'];

export const SOUND_EFFECTS = ['tap', 'correct', 'wrong', 'select_2', 'select_3', 'select_4', 'select_5',
  'select_6', 'select_7', 'timer', 'timer_finish', 'score'];

export const SKIN_COLORS = ['backgroundColor', 'imagesColor', 'images3DColor', 'selectionColor',
  'windowsBackgroundColor', 'windowsFrameColor', 'windowsTextColor', 'windowsButtonsColor',
  'windowsSelectionColor', 'windowsButtonsFillColor', 'windowsButtonsFrameColor', 'listImagesColor',
  'listItemsColor', 'listSelectionColor', 'listFrameColor'];
