-- A player who has played before: activated (no tutorial), the first level won with three
-- stars, the second one open.
UPDATE Settings SET Value = 0 WHERE Name = 'FirstActivation';
UPDATE LevelInfo SET Stars = 3, BestScore = 1200, TimesPlayed = 1, TimesFinished = 1
  WHERE PackName = 'LP_ONE' AND Name = 'LN_FIRST_DIG';
UPDATE LevelInfo SET Unlocked = 1 WHERE PackName = 'LP_ONE' AND Name = 'LN_GOING_DOWN';
