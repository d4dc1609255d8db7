-- What the settings screen stored when an earlier session turned music and sound off.
UPDATE Settings SET Value = 0 WHERE Name IN ('MusicOn', 'AudioOn');
