-- A player who has been in the first world before: activated (no tutorial), the pack entered
-- (its opening show seen), its first level won with three stars and the second one open.
UPDATE Settings SET Value = 0 WHERE Name = 'FirstActivation';
UPDATE LevelPackInfo SET HasPlayed = 1 WHERE PackName = 'LP_ONE';
UPDATE LevelInfo SET Stars = 3, BestScore = 1200, TimesPlayed = 1, TimesFinished = 1
  WHERE PackName = 'LP_ONE' AND Name = 'LN_FIRST_DIG';
UPDATE LevelInfo SET Unlocked = 1 WHERE PackName = 'LP_ONE' AND Name = 'LN_GOING_DOWN';
