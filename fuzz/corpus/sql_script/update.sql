UPDATE LevelInfo SET Unlocked = 1 WHERE ID = 1;
INSERT INTO Settings (Name, Value) VALUES ('x', '1');
-- a comment; with a semicolon
DELETE FROM Achievements WHERE ID = 'ACH_NONE';
SELECT 'a;b';
