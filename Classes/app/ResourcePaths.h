// The packaged files, colours and panel sizes that the game's screens share.
// Constants fixed at compile time, so every source file sees the same values
// before any code runs; safe on any thread.
#pragma once

#include <array>

#include "scene/Types.h"

namespace res {

// The text has to match the packaged file name letter for letter, so renaming a file means
// changing its constant too. The literal lives as long as the process, so the pointer may be kept
// and is never freed. A new path also needs an entry in kAssetPaths and a larger array size: an
// entry without the larger size does not compile, while a larger size without the entry leaves a
// null pointer at the end.
inline constexpr const char* kBackground = "img_portrait/bg.png";
// A printf pattern, not a file: %d takes the avatar number, so 3 gives
// "img_portrait/common/avt_3.png", the same text as kAvatar3. The numbers that have a constant
// here run from 0 to 8, so a number that comes from outside needs a range check first; 9 would
// give a path that is not listed.
inline constexpr const char* kAvatarPattern = "img_portrait/common/avt_%d.png";
// The nine names from here on are what kAvatarPattern yields for 0 to 8. They are written out
// separately, so a change of folder or prefix must be made in the pattern and in all nine, or the
// two ways to the same picture no longer agree.
inline constexpr const char* kAvatar0 = "img_portrait/common/avt_0.png";
inline constexpr const char* kAvatar1 = "img_portrait/common/avt_1.png";
inline constexpr const char* kAvatar2 = "img_portrait/common/avt_2.png";
inline constexpr const char* kAvatar3 = "img_portrait/common/avt_3.png";
inline constexpr const char* kAvatar4 = "img_portrait/common/avt_4.png";
inline constexpr const char* kAvatar5 = "img_portrait/common/avt_5.png";
inline constexpr const char* kAvatar6 = "img_portrait/common/avt_6.png";
inline constexpr const char* kAvatar7 = "img_portrait/common/avt_7.png";
inline constexpr const char* kAvatar8 = "img_portrait/common/avt_8.png";
inline constexpr const char* kItemBackground = "img_portrait/common/bg_item.png";
inline constexpr const char* kBlankSquare = "img_portrait/common/bl_square.png";
// The file is called "btn_brow", not quite like the constant. The text follows the file, so
// changing the spelling here alone would leave the path without a picture.
inline constexpr const char* kButtonBrown = "img_portrait/common/btn_brow.png";
inline constexpr const char* kButtonGreen = "img_portrait/common/btn_green.png";
inline constexpr const char* kButtonRed = "img_portrait/common/btn_red.png";
inline constexpr const char* kAvatarFrame = "img_portrait/common/sp_avt_frame.png";
inline constexpr const char* kLoadingPanel = "img_portrait/common/sp_loading.png";
inline constexpr const char* kTextBackground = "img_portrait/common/bg_text.png";
inline constexpr const char* kIconGold = "img_portrait/common/ic_gold.png";
inline constexpr const char* kIconArrow = "img_portrait/common/ic_arrow.png";
inline constexpr const char* kSwitchOff = "img_portrait/common/switch_off.png";
inline constexpr const char* kSwitchOn = "img_portrait/common/switch_on.png";
inline constexpr const char* kBoardBackground = "img_portrait/game/bg_board.png";
inline constexpr const char* kButtonChat = "img_portrait/game/btn_chat.png";
inline constexpr const char* kButtonGift = "img_portrait/game/btn_gift.png";
inline constexpr const char* kButtonNormal = "img_portrait/game/btn_normal.png";
inline constexpr const char* kButtonOption = "img_portrait/game/btn_option.png";
inline constexpr const char* kButtonEmotion = "img_portrait/game/btn_emo.png";
inline constexpr const char* kButtonSuggest = "img_portrait/game/btn_suggest.png";
inline constexpr const char* kButtonUndo = "img_portrait/game/btn_undo.png";
inline constexpr const char* kIconGlow = "img_portrait/game/ic_glow.png";
inline constexpr const char* kSquareGlow = "img_portrait/game/square_glow.png";
// In this folder each outcome has two pictures, a plain one and a "logo" one: a draw has
// kResultDraw and kResultLogoDraw. Code that picks them must take both from the same outcome, as
// nothing in the types ties them together.
inline constexpr const char* kResultBackground = "img_portrait/game/result/bg_result.png";
inline constexpr const char* kResultDraw = "img_portrait/game/result/sp_draw.png";
inline constexpr const char* kResultLogoDraw = "img_portrait/game/result/sp_logo_draw.png";
inline constexpr const char* kResultLogoLose = "img_portrait/game/result/sp_logo_lose.png";
inline constexpr const char* kResultLogoWin = "img_portrait/game/result/sp_logo_win.png";
inline constexpr const char* kResultLose = "img_portrait/game/result/sp_lose.png";
inline constexpr const char* kResultLine = "img_portrait/game/result/sp_result_line.png";
inline constexpr const char* kResultWin = "img_portrait/game/result/sp_win.png";
// This picture lies in the common folder although it stands after the result pictures. kAssetPaths
// keeps the same position, so a constant's place in the list does not tell its folder.
inline constexpr const char* kIconLoading = "img_portrait/common/ic_loading.png";
// A printf pattern with two strings, first the kind of piece, then the side: "N" and "W" give
// "NW.png", which is kPieceKnightWhite. The order matters, because "K" and "B" give "KB.png", the
// black king, while "B" and "K" give "BK.png", which is not among the twelve names below. Both
// arguments must be C strings; passing a std::string or a single char for %s is undefined
// behaviour.
inline constexpr const char* kPiecePattern = "img_portrait/game/chess/%s%s.png";
// The letter B has two meanings, told apart by its place: the first B is the bishop, the second is
// the black side.
inline constexpr const char* kPieceBishopBlack = "img_portrait/game/chess/BB.png";
inline constexpr const char* kPieceBishopWhite = "img_portrait/game/chess/BW.png";
inline constexpr const char* kPieceKingBlack = "img_portrait/game/chess/KB.png";
inline constexpr const char* kPieceKingWhite = "img_portrait/game/chess/KW.png";
// The knight is N, as in chess notation, since K already stands for the king.
inline constexpr const char* kPieceKnightBlack = "img_portrait/game/chess/NB.png";
inline constexpr const char* kPieceKnightWhite = "img_portrait/game/chess/NW.png";
inline constexpr const char* kPiecePawnBlack = "img_portrait/game/chess/PB.png";
inline constexpr const char* kPiecePawnWhite = "img_portrait/game/chess/PW.png";
inline constexpr const char* kPieceQueenBlack = "img_portrait/game/chess/QB.png";
inline constexpr const char* kPieceQueenWhite = "img_portrait/game/chess/QW.png";
inline constexpr const char* kPieceRookBlack = "img_portrait/game/chess/RB.png";
inline constexpr const char* kPieceRookWhite = "img_portrait/game/chess/RW.png";
// The pictures of this group come from "game/setting", a different folder from the "popup/setting"
// one used further down, so the two must not be merged by their last folder name.
inline constexpr const char* kGameMenuBackground = "img_portrait/game/setting/bg_pop_setting.png";
inline constexpr const char* kIconDraw = "img_portrait/game/setting/ic_draw.png";
inline constexpr const char* kIconLeave = "img_portrait/game/setting/ic_out.png";
inline constexpr const char* kIconResign = "img_portrait/game/setting/ic_resign.png";
inline constexpr const char* kIconSave = "img_portrait/game/setting/ic_save.png";
inline constexpr const char* kButtonOnlineRank = "img_portrait/lobby/btn_onlinerank.png";
// The file name is "btn_pratice", which differs from the constant's spelling and must stay as the
// package has it.
inline constexpr const char* kButtonPractice = "img_portrait/lobby/btn_pratice.png";
inline constexpr const char* kButtonPlayBet = "img_portrait/lobby/btn_play_bet.png";
inline constexpr const char* kButtonShop = "img_portrait/lobby/btn_shop.png";
inline constexpr const char* kButtonShow = "img_portrait/lobby/btn_show.png";
inline constexpr const char* kButtonTime = "img_portrait/lobby/btn_time.png";
inline constexpr const char* kIconFriend = "img_portrait/lobby/ic_friend.png";
inline constexpr const char* kIconRank = "img_portrait/lobby/ic_rank.png";
inline constexpr const char* kIconSetting = "img_portrait/lobby/ic_setting.png";
inline constexpr const char* kIconQuestion = "img_portrait/lobby/ic_question.png";
inline constexpr const char* kDock = "img_portrait/lobby/sp_dock.png";
inline constexpr const char* kPopupBackground = "img_portrait/popup/bg_popup.png";
inline constexpr const char* kButtonClose = "img_portrait/popup/btn_close.png";
// The unselected and selected pictures differ only by the ending "ed", in the constants as in the
// files. Exchanging them still compiles and merely shows the wrong state, so check the ending when
// editing.
inline constexpr const char* kOptionSelect = "img_portrait/popup/option/bg_select.png";
inline constexpr const char* kOptionSelected = "img_portrait/popup/option/bg_selected.png";
inline constexpr const char* kButtonNext = "img_portrait/popup/option/btn_next.png";
inline constexpr const char* kButtonPrevious = "img_portrait/popup/option/btn_previous.png";
inline constexpr const char* kOptionChessBlack = "img_portrait/popup/option/chess_black.png";
inline constexpr const char* kOptionChessWhite = "img_portrait/popup/option/chess_white.png";
// The numbered pictures form pairs by number: the selected form of kOptionSelect1 is
// kOptionSelected1, and that of kOptionSelect2 is kOptionSelected2. A change of state keeps the
// number and swaps only the word.
inline constexpr const char* kOptionSelect1 = "img_portrait/popup/option/sp_select_1.png";
inline constexpr const char* kOptionSelect2 = "img_portrait/popup/option/sp_select_2.png";
inline constexpr const char* kOptionSelected1 = "img_portrait/popup/option/sp_selected_1.png";
inline constexpr const char* kOptionSelected2 = "img_portrait/popup/option/sp_selected_2.png";
inline constexpr const char* kButtonEdit = "img_portrait/popup/profile/btn_edit.png";
inline constexpr const char* kButtonPlus = "img_portrait/popup/profile/btn_plus.png";
// A property list, not a picture, unlike its neighbours in this folder, so it cannot be handed to
// code that expects an image path.
inline constexpr const char* kProfileList = "img_portrait/popup/profile/list_profile.plist";
inline constexpr const char* kProfilePanel = "img_portrait/popup/profile/sp_profile.png";
inline constexpr const char* kProfileCircle = "img_portrait/popup/profile/sp_circle_aero.png";
inline constexpr const char* kIconEmail = "img_portrait/popup/setting/ic_email.png";
inline constexpr const char* kIconSocial = "img_portrait/popup/setting/ic_facebook.png";
inline constexpr const char* kIconGift = "img_portrait/popup/setting/ic_gift.png";
inline constexpr const char* kIconInvited = "img_portrait/popup/setting/ic_invited.png";
inline constexpr const char* kIconNote = "img_portrait/popup/setting/ic_note.png";
inline constexpr const char* kIconSound = "img_portrait/popup/setting/ic_sound.png";
// Here too the file's own spelling, "ic_volum", has to be kept.
inline constexpr const char* kIconVolume = "img_portrait/popup/setting/ic_volum.png";
// Regular and bold are two separate TrueType files, so bold text is obtained by naming the other
// file rather than by setting a style on this one.
inline constexpr const char* kFontRegular = "fonts/tahoma.ttf";
inline constexpr const char* kFontBold = "fonts/tahomabd.ttf";
// The atlas and the JSON skeleton belong together: the skeleton refers to picture regions by name
// and the atlas says where those regions lie. Replace both from the same export, or regions may
// not be found.
inline constexpr const char* kClockAtlas = "animation/clock/skeleton.atlas";
inline constexpr const char* kClockSkeleton = "animation/clock/skeleton.json";
// SoundManager plays this for btnClick and switchClick. It records looping effects under the text
// of the path, so a loop is stopped by passing the same path to stopSFX that started it.
inline constexpr const char* kSoundClick = "sounds/click.mp3";
inline constexpr const char* kSoundCheck = "sounds/check.mp3";
inline constexpr const char* kSoundCapture = "sounds/eat.mp3";
inline constexpr const char* kSoundLose = "sounds/lose.mp3";
inline constexpr const char* kSoundMove = "sounds/move.mp3";
inline constexpr const char* kSoundPlace = "sounds/place.mp3";
inline constexpr const char* kSoundPopup = "sounds/popup.mp3";
inline constexpr const char* kSoundTick = "sounds/tick.mp3";
inline constexpr const char* kSoundWin = "sounds/win.mp3";
inline constexpr const char* kSoundReady = "sounds/ready.mp3";
// The last of the 110 paths, counted from kBackground and including the two patterns. Code that
// walks kAssetPaths to open files must pass over kAvatarPattern and kPiecePattern, which name no
// file until they are filled in.
inline constexpr const char* kSoundTing = "sounds/ting.mp3";

// Every packaged path above, in its fixed order.
inline constexpr std::array<const char*, 110> kAssetPaths = {
    kBackground,
    kAvatarPattern,
    kAvatar0,
    kAvatar1,
    kAvatar2,
    kAvatar3,
    kAvatar4,
    kAvatar5,
    kAvatar6,
    kAvatar7,
    kAvatar8,
    kItemBackground,
    kBlankSquare,
    kButtonBrown,
    kButtonGreen,
    kButtonRed,
    kAvatarFrame,
    kLoadingPanel,
    kTextBackground,
    kIconGold,
    kIconArrow,
    kSwitchOff,
    kSwitchOn,
    kBoardBackground,
    kButtonChat,
    kButtonGift,
    kButtonNormal,
    kButtonOption,
    kButtonEmotion,
    kButtonSuggest,
    kButtonUndo,
    kIconGlow,
    kSquareGlow,
    kResultBackground,
    kResultDraw,
    kResultLogoDraw,
    kResultLogoLose,
    kResultLogoWin,
    kResultLose,
    kResultLine,
    kResultWin,
    kIconLoading,
    kPiecePattern,
    kPieceBishopBlack,
    kPieceBishopWhite,
    kPieceKingBlack,
    kPieceKingWhite,
    kPieceKnightBlack,
    kPieceKnightWhite,
    kPiecePawnBlack,
    kPiecePawnWhite,
    kPieceQueenBlack,
    kPieceQueenWhite,
    kPieceRookBlack,
    kPieceRookWhite,
    kGameMenuBackground,
    kIconDraw,
    kIconLeave,
    kIconResign,
    kIconSave,
    kButtonOnlineRank,
    kButtonPractice,
    kButtonPlayBet,
    kButtonShop,
    kButtonShow,
    kButtonTime,
    kIconFriend,
    kIconRank,
    kIconSetting,
    kIconQuestion,
    kDock,
    kPopupBackground,
    kButtonClose,
    kOptionSelect,
    kOptionSelected,
    kButtonNext,
    kButtonPrevious,
    kOptionChessBlack,
    kOptionChessWhite,
    kOptionSelect1,
    kOptionSelect2,
    kOptionSelected1,
    kOptionSelected2,
    kButtonEdit,
    kButtonPlus,
    kProfileList,
    kProfilePanel,
    kProfileCircle,
    kIconEmail,
    kIconSocial,
    kIconGift,
    kIconInvited,
    kIconNote,
    kIconSound,
    kIconVolume,
    kFontRegular,
    kFontBold,
    kClockAtlas,
    kClockSkeleton,
    kSoundClick,
    kSoundCheck,
    kSoundCapture,
    kSoundLose,
    kSoundMove,
    kSoundPlace,
    kSoundPopup,
    kSoundTick,
    kSoundWin,
    kSoundReady,
    kSoundTing,
};

// The three numbers are the red, green and blue parts, each from 0 to 255, with no transparency.
// COLOR_AMBER, for example, has full red, 179 of green and no blue.
inline constexpr stage::Color3B COLOR_BLUE{33, 150, 243};
inline constexpr stage::Color3B COLOR_RED{211, 47, 47};
inline constexpr stage::Color3B COLOR_GREEN{76, 175, 80};
inline constexpr stage::Color3B COLOR_PURPLE{94, 53, 177};
inline constexpr stage::Color3B COLOR_AMBER{255, 179, 0};

// Lobby sub-screens and the larger popups.
inline constexpr stage::Size POPUP_SIZE{689, 970};
// Message dialogs.
inline constexpr stage::Size DIALOG_SIZE{689, 450};

}  // namespace res
