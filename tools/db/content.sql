-- The shipped content and the starting values of the player's progress. The levels are
-- listed in levels.tsv, the one list of level names.

-- Story packs have IDs from 1, consecutive within a storyline; bonus and secret packs have
-- negative IDs. A negative-ID pack is left out of the world selection and of pack numbers.
INSERT INTO LevelPackInfo (ID, PackName, Unlocked, StarsRequired, TileTexture, CurtainTexture, LockColor, PackType,
    Hidden, Storyline, FB_AlbumName, PackIcon) VALUES
    (1, 'LP_ONE', 1, 0, 'tile_magenta', 'shower_curtain_01', '60 170 255 255', 0, 0, 0, 'The First Drops',
        'pack_icon_one'),
    (2, 'LP_TWO', 0, 9, 'tile_magenta', 'shower_curtain_02', '120 200 90 255', 0, 0, 0, 'Down the Drain',
        'pack_icon_two'),
    (3, 'LP_TOBBLE_PICKS', 0, 0, 'tile_magenta', 'shower_curtain_01', '255 200 60 255', 0, 1, 0, 'Favourites',
        'pack_icon_picks'),
    (-1, 'LP_SECRET', 1, 0, 'tile_magenta', 'shower_curtain_bonus', '255 255 255 255', 0, 0, 0, 'Secrets',
        'pack_icon_secret'),
    (11, 'LP_BARTLE_ONE', 1, 0, 'tile_bartle', 'shower_curtain_bartle', '200 120 60 255', 0, 0, 1, 'Dinner Time',
        'pack_icon_bartle_one'),
    (-11, 'LP_BONUS_BARTLE', 1, 0, 'tile_bartle', 'shower_curtain_bonus', '255 255 255 255', 0, 0, 1, 'Challenge Bonus',
        'pack_icon_bartle_bonus'),
    (-12, 'LP_SECRET_BARTLE', 1, 0, 'tile_bartle', 'shower_curtain_bonus', '255 255 255 255', 0, 0, 1, 'Bartle Secrets',
        'pack_icon_secret'),
    (21, 'LP_LOST_ONE', 1, 0, 'tile_lost', 'shower_curtain_01', '150 150 150 255', 0, 0, 2, 'Lost and Found',
        'pack_icon_lost_one'),
    (31, 'LP_MYSTERY', 1, 0, 'tile_mystery', 'pattern_magic_curtain', '180 90 255 255', 0, 0, 3, 'Mystery Tour',
        'pack_icon_mystery'),
    (-31, 'LP_BONUS_MOON', 1, 0, 'tile_mystery', 'shower_curtain_bonus', '255 255 255 255', 0, 0, 3, 'Moon Bonus',
        'pack_icon_moon');

-- Every setting the game reads or writes. An older database's "PreferredLanguage" row is
-- deliberately absent: the choice lives in PlayerData.
INSERT INTO Settings (Name, Value) VALUES
    ('MusicOn', 1),
    ('AudioOn', 1),
    ('FirstActivation', 1),
    ('CloudSync', 0),
    ('AllowFacebookPublishing', -1),
    ('Graphics', 4),
    ('TargetFramerate', 1),
    ('DatabaseVersion', 1),
    ('RateAppAvailable', 0);

-- Player facts: the thirteen of the game's fact-name table first, in its order, then the
-- facts that are named where they are used. -1 stands for "nothing stored yet".
INSERT INTO PlayerData (ID, EventName, EventValue, EventStringValue) VALUES
    (1, 'PoisonRodurLosses', 0, ''),
    (2, 'RubberRazavovKilled', 0, ''),
    (3, 'FirstCollectibleSighted', 0, ''),
    (4, 'LastHourCount', 0, ''),
    (5, 'TobbleTouched', 0, ''),
    (6, 'CloudSyncPrompted', 0, ''),
    (7, 'PreferredLanguage', -1, ''),
    (8, 'CheckBartleLevelsForFood', 0, ''),
    (9, 'NewBartleContent', 0, ''),
    (10, 'DateLastPlayed', 0, ''),
    (11, 'ConsecutiveDaysPlayed', 0, ''),
    (12, 'GUID', -1, ''),
    (13, 'FacebookLoggedIn', 0, ''),
    (14, 'RateMePromptEligible', 1, ''),
    (15, 'RateMePromptNumToPrompt', 10, ''),
    (16, 'PromotionSuffix', 0, ''),
    (17, 'ThemeSuffix', 0, ''),
    (18, 'BartlePackShown', 0, '');

-- The collection screen shows the row with ID k on its widget k + 1, so IDs start at 0.
INSERT INTO CollectibleInfo (ID, Basename) VALUES
    (0, 'collectible_01'),
    (1, 'collectible_02'),
    (2, 'collectible_03'),
    (3, 'collectible_04'),
    (4, 'collectible_05'),
    (5, 'collectible_06'),
    (6, 'collectible_07'),
    (7, 'collectible_08'),
    (8, 'collectible_09'),
    (9, 'collectible_10'),
    (10, 'collectible_11'),
    (11, 'collectible_12');

-- The food pyramid takes three rows per food group.
INSERT INTO FoodInfo (ID, Basename, ObjectName, GroupName) VALUES
    (0, 'food_drumstick', 'food_drumstick', 'FOOD_GROUP_PROTEIN'),
    (1, 'food_fish', 'food_fish', 'FOOD_GROUP_PROTEIN'),
    (2, 'food_egg', 'food_egg', 'FOOD_GROUP_PROTEIN'),
    (3, 'food_carrot', 'food_carrot', 'FOOD_GROUP_VEGETABLES'),
    (4, 'food_broccoli', 'food_broccoli', 'FOOD_GROUP_VEGETABLES'),
    (5, 'food_corn', 'food_corn', 'FOOD_GROUP_VEGETABLES');

-- Three challenges make one set, whose bonus level is the first of LP_BONUS_BARTLE.
INSERT INTO BartleChallengeInfo (ID, LevelName, LevelRequirements, Desc) VALUES
    (0, '/Levels/bartle_first_bite', 'ducks:0', 'CHALLENGE_DESC_NO_DUCKS'),
    (1, '/Levels/bartle_snack_time', 'ducks:1', 'CHALLENGE_DESC_ONE_DUCK'),
    (2, '/Levels/bartle_second_helping', 'ducks:3', 'CHALLENGE_DESC_ALL_DUCKS');

-- Three challenges make one set, as in the table above; one a mystery level.
INSERT INTO MysteryChallengeInfo (ID, LevelName, Desc) VALUES
    (0, '/Levels/first_dig__m', 'MYSTERY_CHALLENGE_DESC_FIRST_DIG'),
    (1, '/Levels/going_down__m', 'MYSTERY_PREVIEW_POPUP_BODY'),
    (2, '/Levels/deep_dig__m', 'MEGA_PREVIEW_POPUP_BODY');

-- One entry per storyline, and the sibling game's entry at the ID the hub knows it by.
-- The characters are the font's icon glyphs: duck, second character's duck, mystery duck,
-- collectible and food.
INSERT INTO HubInfo (ID, Storyline, EntryName, StorylineName, TitleTexture, MainTexture, FrameTexture, TextColor,
    TextLine1, TextLine2, DuckCharacter, ItemCharacter, ItemSQL1, ItemSQL2, TextButton, Comment) VALUES
    (1, 0, 'HUB_TOBBLE', 'tobble', 'hub_title_tobble.png', 'hub_picture_tobble.png', 'hub_frame.png', '255 255 255',
        'HUB_TOBBLE_LINE_1', 'HUB_TOBBLE_LINE_2', '☆', '⚀', 'SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1',
        'SELECT COUNT(*) FROM CollectibleInfo', 'HUB_PLAY', 'The main storyline; its items are the collectibles.'),
    (2, 1, 'HUB_BARTLE', 'bartle', 'hub_title_bartle.png', 'hub_picture_bartle.png', 'hub_frame.png', '255 240 200',
        'HUB_BARTLE_LINE_1', 'HUB_BARTLE_LINE_2', '☠', '♨', 'SELECT COUNT(*) FROM FoodInfo WHERE Unlocked = 1',
        'SELECT COUNT(*) FROM FoodInfo', 'HUB_PLAY', 'The second character; its items are the foods.'),
    (3, 2, 'HUB_LOST_LEVELS', 'lostlevels', 'hub_title_lost.png', 'hub_picture_lost.png', 'hub_frame.png',
        '230 230 230', 'HUB_LOST_LINE_1', 'HUB_LOST_LINE_2', '☆', '', '', '', 'HUB_PLAY', 'Lost levels: ducks only.'),
    (4, 3, 'HUB_MYSTERY', 'mystery', 'hub_title_mystery.png', 'hub_picture_mystery.png', 'hub_frame.png', '230 200 255',
        'HUB_MYSTERY_LINE_1', 'HUB_MYSTERY_LINE_2', '≛', '', '', '', 'HUB_PLAY',
        'Mystery storyline: mystery ducks only.'),
    (85, -1, 'HUB_SIBLING_GAME', '', 'hub_title_sibling.png', 'hub_picture_sibling.png', 'hub_frame.png', '255 255 255',
        'HUB_SIBLING_LINE_1', '', '', '', '', '', 'HUB_SIBLING_BUTTON', 'The sibling game demo; no storyline.');

-- Achievement texts are text ids: <ID>_PRE, <ID>_EARNED and <ID>_FB. Images lie under
-- /Textures/. The pack achievements are named after the story packs.
INSERT INTO Achievements (ID, Hidden, PreEarnedDescription, EarnedDescription, Image, Points, SortingGroup,
    FacebookDescription) VALUES
    ('ACH_1_COLLECTIBLE', 0, 'ACH_1_COLLECTIBLE_PRE', 'ACH_1_COLLECTIBLE_EARNED', 'ach_1_collectible.png', 10, 1,
        'ACH_1_COLLECTIBLE_FB'),
    ('ACH_10_COLLECTIBLES', 0, 'ACH_10_COLLECTIBLES_PRE', 'ACH_10_COLLECTIBLES_EARNED', 'ach_10_collectibles.png', 10,
        2, 'ACH_10_COLLECTIBLES_FB'),
    ('ACH_ALL_COLLECTIBLES', 0, 'ACH_ALL_COLLECTIBLES_PRE', 'ACH_ALL_COLLECTIBLES_EARNED', 'ach_all_collectibles.png',
        10, 3, 'ACH_ALL_COLLECTIBLES_FB'),
    ('ACH_10_DAYS', 0, 'ACH_10_DAYS_PRE', 'ACH_10_DAYS_EARNED', 'ach_10_days.png', 10, 4, 'ACH_10_DAYS_FB'),
    ('ACH_CONFIDENCE', 0, 'ACH_CONFIDENCE_PRE', 'ACH_CONFIDENCE_EARNED', 'ach_confidence.png', 10, 5,
        'ACH_CONFIDENCE_FB'),
    ('ACH_EFFICIENT_CUT', 0, 'ACH_EFFICIENT_CUT_PRE', 'ACH_EFFICIENT_CUT_EARNED', 'ach_efficient_cut.png', 10, 6,
        'ACH_EFFICIENT_CUT_FB'),
    ('ACH_EMBARRASS', 1, 'ACH_EMBARRASS_PRE', 'ACH_EMBARRASS_EARNED', 'ach_embarrass.png', 10, 7, 'ACH_EMBARRASS_FB'),
    ('ACH_LASTDROP', 0, 'ACH_LASTDROP_PRE', 'ACH_LASTDROP_EARNED', 'ach_lastdrop.png', 10, 8, 'ACH_LASTDROP_FB'),
    ('ACH_MINING_LASER', 1, 'ACH_MINING_LASER_PRE', 'ACH_MINING_LASER_EARNED', 'ach_mining_laser.png', 10, 9,
        'ACH_MINING_LASER_FB'),
    ('ACH_NO_CONVERTER', 0, 'ACH_NO_CONVERTER_PRE', 'ACH_NO_CONVERTER_EARNED', 'ach_no_converter.png', 10, 10,
        'ACH_NO_CONVERTER_FB'),
    ('ACH_OCD', 0, 'ACH_OCD_PRE', 'ACH_OCD_EARNED', 'ach_ocd.png', 10, 11, 'ACH_OCD_FB'),
    ('ACH_PLANETARIUM', 1, 'ACH_PLANETARIUM_PRE', 'ACH_PLANETARIUM_EARNED', 'ach_planetarium.png', 10, 12,
        'ACH_PLANETARIUM_FB'),
    ('ACH_POISONWATER', 0, 'ACH_POISONWATER_PRE', 'ACH_POISONWATER_EARNED', 'ach_poisonwater.png', 10, 13,
        'ACH_POISONWATER_FB'),
    ('ACH_QUICKFINISH', 0, 'ACH_QUICKFINISH_PRE', 'ACH_QUICKFINISH_EARNED', 'ach_quickfinish.png', 10, 14,
        'ACH_QUICKFINISH_FB'),
    ('ACH_QUICKFINISH_2', 0, 'ACH_QUICKFINISH_2_PRE', 'ACH_QUICKFINISH_2_EARNED', 'ach_quickfinish_2.png', 10, 15,
        'ACH_QUICKFINISH_2_FB'),
    ('ACH_SHALLOWBATH', 0, 'ACH_SHALLOWBATH_PRE', 'ACH_SHALLOWBATH_EARNED', 'ach_shallowbath.png', 10, 16,
        'ACH_SHALLOWBATH_FB'),
    ('ACH_UNLOCK_A_BONUS_LEVEL', 0, 'ACH_UNLOCK_A_BONUS_LEVEL_PRE', 'ACH_UNLOCK_A_BONUS_LEVEL_EARNED',
        'ach_unlock_a_bonus_level.png', 10, 17, 'ACH_UNLOCK_A_BONUS_LEVEL_FB'),
    ('ACH_VORUZOD_DASH', 0, 'ACH_VORUZOD_DASH_PRE', 'ACH_VORUZOD_DASH_EARNED', 'ach_voruzod_dash.png', 10, 18,
        'ACH_VORUZOD_DASH_FB'),
    ('ACH_WHO', 1, 'ACH_WHO_PRE', 'ACH_WHO_EARNED', 'ach_who.png', 10, 19, 'ACH_WHO_FB'),
    ('ACH_LP_ONE', 0, 'ACH_LP_ONE_PRE', 'ACH_LP_ONE_EARNED', 'ach_lp_one.png', 25, 20, 'ACH_LP_ONE_FB'),
    ('ACH_THREESTAR_LP_ONE', 0, 'ACH_THREESTAR_LP_ONE_PRE', 'ACH_THREESTAR_LP_ONE_EARNED', 'ach_threestar_lp_one.png',
        25, 21, 'ACH_THREESTAR_LP_ONE_FB'),
    ('ACH_LP_TWO', 0, 'ACH_LP_TWO_PRE', 'ACH_LP_TWO_EARNED', 'ach_lp_two.png', 25, 22, 'ACH_LP_TWO_FB'),
    ('ACH_THREESTAR_LP_TWO', 0, 'ACH_THREESTAR_LP_TWO_PRE', 'ACH_THREESTAR_LP_TWO_EARNED', 'ach_threestar_lp_two.png',
        25, 23, 'ACH_THREESTAR_LP_TWO_FB'),
    ('ACH_LP_TOBBLE_PICKS', 0, 'ACH_LP_TOBBLE_PICKS_PRE', 'ACH_LP_TOBBLE_PICKS_EARNED', 'ach_lp_tobble_picks.png', 25,
        24, 'ACH_LP_TOBBLE_PICKS_FB'),
    ('ACH_THREESTAR_LP_TOBBLE_PICKS', 0, 'ACH_THREESTAR_LP_TOBBLE_PICKS_PRE', 'ACH_THREESTAR_LP_TOBBLE_PICKS_EARNED',
        'ach_threestar_lp_tobble_picks.png', 25, 25, 'ACH_THREESTAR_LP_TOBBLE_PICKS_FB'),
    ('ACH_LP_BARTLE_ONE', 0, 'ACH_LP_BARTLE_ONE_PRE', 'ACH_LP_BARTLE_ONE_EARNED', 'ach_lp_bartle_one.png', 25, 26,
        'ACH_LP_BARTLE_ONE_FB'),
    ('ACH_THREESTAR_LP_BARTLE_ONE', 0, 'ACH_THREESTAR_LP_BARTLE_ONE_PRE', 'ACH_THREESTAR_LP_BARTLE_ONE_EARNED',
        'ach_threestar_lp_bartle_one.png', 25, 27, 'ACH_THREESTAR_LP_BARTLE_ONE_FB'),
    ('ACH_LP_LOST_ONE', 0, 'ACH_LP_LOST_ONE_PRE', 'ACH_LP_LOST_ONE_EARNED', 'ach_lp_lost_one.png', 25, 28,
        'ACH_LP_LOST_ONE_FB'),
    ('ACH_THREESTAR_LP_LOST_ONE', 0, 'ACH_THREESTAR_LP_LOST_ONE_PRE', 'ACH_THREESTAR_LP_LOST_ONE_EARNED',
        'ach_threestar_lp_lost_one.png', 25, 29, 'ACH_THREESTAR_LP_LOST_ONE_FB'),
    ('ACH_LP_MYSTERY', 0, 'ACH_LP_MYSTERY_PRE', 'ACH_LP_MYSTERY_EARNED', 'ach_lp_mystery.png', 25, 30,
        'ACH_LP_MYSTERY_FB'),
    ('ACH_THREESTAR_LP_MYSTERY', 0, 'ACH_THREESTAR_LP_MYSTERY_PRE', 'ACH_THREESTAR_LP_MYSTERY_EARNED',
        'ach_threestar_lp_mystery.png', 25, 31, 'ACH_THREESTAR_LP_MYSTERY_FB');
