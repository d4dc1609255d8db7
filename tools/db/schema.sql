-- The player database: content and progress. The game changes values in these rows and
-- never creates a table or a row, so every row it reads ships with the file.
-- Columns stand in the order of the game's column-name tables; the hub reads HubInfo by
-- position.

-- One row per level of a pack; (PackName, Name) identifies a row, ID orders a pack's levels.
-- No index on the names: queries that ask for no order then still read the rows by ID.
CREATE TABLE LevelInfo (
    ID INTEGER PRIMARY KEY,
    Name TEXT NOT NULL,
    Filename TEXT NOT NULL,
    PackName TEXT NOT NULL,
    Stars INTEGER NOT NULL DEFAULT 0,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    TimesPlayed INTEGER NOT NULL DEFAULT 0,
    TimesFinished INTEGER NOT NULL DEFAULT 0,
    ParTime REAL NOT NULL DEFAULT 0,
    BestScore INTEGER NOT NULL DEFAULT 0,
    CollectibleFound INTEGER NOT NULL DEFAULT -1,
    PlayTime INTEGER NOT NULL DEFAULT 0,
    TimesRetried INTEGER NOT NULL DEFAULT 0,
    IgnoreInStarCount INTEGER NOT NULL DEFAULT 0,
    Type INTEGER NOT NULL DEFAULT 0,
    StartDate TEXT NOT NULL DEFAULT '',
    EndDate TEXT NOT NULL DEFAULT '',
    Available INTEGER NOT NULL DEFAULT 1,
    IsBonus INTEGER NOT NULL DEFAULT 0
);

-- One row per pack; a negative ID marks a bonus pack. Colours are "r g b" or "r g b a".
CREATE TABLE LevelPackInfo (
    ID INTEGER PRIMARY KEY,
    PackName TEXT NOT NULL UNIQUE,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    HasPlayed INTEGER NOT NULL DEFAULT 0,
    StarsRequired INTEGER NOT NULL DEFAULT 0,
    TileTexture TEXT NOT NULL DEFAULT '',
    LightingColor TEXT NOT NULL DEFAULT '255 255 255 255',
    CurtainTexture TEXT NOT NULL DEFAULT '',
    LockColor TEXT NOT NULL DEFAULT '255 255 255 255',
    PackType INTEGER NOT NULL DEFAULT 0,
    Hidden INTEGER NOT NULL DEFAULT 0,
    StartDate TEXT NOT NULL DEFAULT '',
    Storyline INTEGER NOT NULL DEFAULT 0,
    DuckTextureSuffix TEXT NOT NULL DEFAULT '',
    FB_AlbumName TEXT NOT NULL DEFAULT '',
    GrayType INTEGER NOT NULL DEFAULT 0,
    HasAlerted INTEGER NOT NULL DEFAULT 0,
    PackIcon TEXT NOT NULL DEFAULT '',
    EndDate TEXT NOT NULL DEFAULT '',
    DisplayPackName TEXT NOT NULL DEFAULT ''
);

CREATE TABLE Settings (
    Name TEXT PRIMARY KEY,
    Value INTEGER NOT NULL
);

-- Player facts. EventValue holds an integer, except GUID's identifier text once it exists.
CREATE TABLE PlayerData (
    ID INTEGER PRIMARY KEY,
    EventName TEXT NOT NULL UNIQUE,
    EventValue INTEGER NOT NULL DEFAULT 0,
    EventStringValue TEXT NOT NULL DEFAULT ''
);

CREATE TABLE CollectibleInfo (
    ID INTEGER PRIMARY KEY,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    Basename TEXT NOT NULL,
    HasViewed INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Achievements (
    ID TEXT PRIMARY KEY,
    Hidden INTEGER NOT NULL DEFAULT 0,
    PreEarnedDescription TEXT NOT NULL DEFAULT '',
    EarnedDescription TEXT NOT NULL DEFAULT '',
    Image TEXT NOT NULL DEFAULT '',
    Points INTEGER NOT NULL DEFAULT 0,
    PercentComplete REAL NOT NULL DEFAULT 0,
    SortingGroup INTEGER NOT NULL DEFAULT 0,
    FacebookDescription TEXT NOT NULL DEFAULT ''
);

-- LevelName holds the Filename of the level, as the screens and the game flow look it up.
CREATE TABLE BartleChallengeInfo (
    ID INTEGER PRIMARY KEY,
    Available INTEGER NOT NULL DEFAULT 1,
    Completed INTEGER NOT NULL DEFAULT 0,
    LevelName TEXT NOT NULL,
    LevelRequirements TEXT NOT NULL DEFAULT '',
    TimesPlayed INTEGER NOT NULL DEFAULT 0,
    TimesCompleted INTEGER NOT NULL DEFAULT 0,
    Desc TEXT NOT NULL DEFAULT ''
);

CREATE TABLE MysteryChallengeInfo (
    ID INTEGER PRIMARY KEY,
    LevelName TEXT NOT NULL,
    Desc TEXT NOT NULL DEFAULT ''
);

-- The food pyramid takes the rows three at a time, one food group each.
CREATE TABLE FoodInfo (
    ID INTEGER PRIMARY KEY,
    Basename TEXT NOT NULL,
    ObjectName TEXT NOT NULL,
    GroupName TEXT NOT NULL,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    HasViewed INTEGER NOT NULL DEFAULT 0
);

-- The four SQL columns are statements of this content, run as they stand. EntryName,
-- StorylineName and Comment describe the entry for whoever edits it; the game does not
-- read them.
CREATE TABLE HubInfo (
    ID INTEGER PRIMARY KEY,
    Storyline INTEGER NOT NULL,
    EntryName TEXT NOT NULL DEFAULT '',
    StorylineName TEXT NOT NULL DEFAULT '',
    TitleTexture TEXT NOT NULL DEFAULT '',
    MainTexture TEXT NOT NULL DEFAULT '',
    FrameTexture TEXT NOT NULL DEFAULT '',
    TextColor TEXT NOT NULL DEFAULT '255 255 255',
    TextLine1 TEXT NOT NULL DEFAULT '',
    TextLine2 TEXT NOT NULL DEFAULT '',
    DuckCharacter TEXT NOT NULL DEFAULT '',
    ItemCharacter TEXT NOT NULL DEFAULT '',
    DuckSQL1 TEXT NOT NULL DEFAULT '',
    DuckSQL2 TEXT NOT NULL DEFAULT '',
    ItemSQL1 TEXT NOT NULL DEFAULT '',
    ItemSQL2 TEXT NOT NULL DEFAULT '',
    TextButton TEXT NOT NULL DEFAULT '',
    AlertText TEXT NOT NULL DEFAULT '',
    Comment TEXT NOT NULL DEFAULT ''
);
