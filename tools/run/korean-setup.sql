-- A player who chose Korean: the main menu reads the language from the player's facts, by
-- its name in the text table's headings.
UPDATE PlayerData SET EventValue = 0, EventStringValue = 'KOREAN' WHERE EventName = 'PreferredLanguage';
