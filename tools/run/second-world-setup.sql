-- A player who has won every level of the first world with three stars (18 stars, the second
-- world asks for 9) and has not yet been to the world selection since.
UPDATE Settings SET Value = 0 WHERE Name = 'FirstActivation';
UPDATE LevelPackInfo SET HasPlayed = 1 WHERE PackName = 'LP_ONE';
UPDATE LevelInfo SET Stars = 3, BestScore = 1200, TimesPlayed = 1, TimesFinished = 1, Unlocked = 1
  WHERE PackName = 'LP_ONE' AND IsBonus = 0;
